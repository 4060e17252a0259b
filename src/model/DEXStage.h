/*
 * Keeps one of five states in a variant, so choices, a running load and a failure cannot hold at
 * once. Equality compares the state and its contents.
 */
#pragma once
// The DEX page's state while it is not showing a token.

#include "model/DEXInput.h"
#include "model/TokenMatch.h"

#include <QStringList>

#include <optional>
#include <variant>

struct DEXStage {
  struct Selection {
    QList<DEXInput::Mention> mentions;
    bool operator==(const Selection&) const = default;
  };
  struct Loading {
    DEXInput input;
    bool operator==(const Loading&) const = default;
  };
  struct Contracts {
    QString symbol;
    QList<TokenMatch> matches;
    bool operator==(const Contracts&) const = default;
  };
  struct Post {
    QString handle;
    QStringList values;
    bool operator==(const Post&) const = default;
  };
  struct Failure {
    std::optional<DEXInput> input;
    QString text;
    bool operator==(const Failure&) const = default;
  };

  // Selection stands first, so a default-made stage is an empty selection; reordering the
  // alternatives would change that.
  std::variant<Selection, Loading, Contracts, Post, Failure> value;
  bool operator==(const DEXStage&) const = default;
};
