#pragma once
// Records what the model and the features ask of the app, and answers its questions as a test
// scripts them. Nothing moves unless `onOpenPage` says what the app's show would do.

#include "model/AppActions.h"

#include <QList>
#include <QStringList>

#include <functional>

class FakeAppActions final : public AppActions {
public:
  void openPage(Page page) override {
    pages.push_back(page);
    if (onOpenPage) onOpenPage(page);
  }
  void dismiss() override { ++dismissals; }
  void openYouTube() override { ++videos; }
  void lookupToken(const QString& token) override { lookups << token; }
  void lookupDemoToken() override { ++demoLookups; }
  void acceptDEX(const std::optional<DEXInput>& input, bool readOnce) override {
    accepted.push_back({input, readOnce});
  }
  void submitReview(const QString& text) override { reviews << text; }
  void reviewPost(const VerifiedPost& post) override { reviewedPosts << post.post.id; }
  void scanHandle(const QString& handle) override { scans << handle; }
  void connectScanner(const QString& browser) override { connects << browser; }
  void loadScannerExample() override { ++examples; }
  bool freeX() const override { return freeXOn; }
  QCoro::Task<PublicX::Entry> readPost(QString id, CancelToken token) override {
    postsRead << id;
    // Without a scripted reader a post reads as refused.
    if (!postReader) throw PublicX::Problem::invalid();
    return postReader(std::move(id), std::move(token));
  }
  std::optional<QString> mentionSymbol(const QString& base) const override {
    mentionsAsked << base;
    return mentionAnswer ? mentionAnswer(base) : std::nullopt;
  }
  void showMentions(const QString& symbol) override { mentionsShown << symbol; }
  void stopWindowPicker() override { ++pickerStops; }
  bool accessibilityTrusted() const override {
    ++trustChecks;
    return trusted;
  }
  void requestAccessibility() override { ++accessibilityRequests; }
  bool screenCapturePermitted() const override {
    ++captureChecks;
    return capturePermitted;
  }
  bool requestScreenCapture() override {
    ++captureRequests;
    return captureGranted;
  }
  bool windowChosen() const override { return chosenWindow; }
  void quit() override { ++quits; }

  // The requests, each in the order made.
  QList<Page> pages;
  int dismissals = 0;
  int videos = 0;
  QStringList lookups;
  int demoLookups = 0;
  QList<std::pair<std::optional<DEXInput>, bool>> accepted;
  QStringList reviews;
  QStringList reviewedPosts;  // by post id
  QStringList scans;
  QStringList connects;
  int examples = 0;
  QStringList postsRead;
  mutable QStringList mentionsAsked;
  QStringList mentionsShown;
  int pickerStops = 0;
  int accessibilityRequests = 0;
  mutable int trustChecks = 0;
  mutable int captureChecks = 0;
  int captureRequests = 0;
  int quits = 0;

  // The answers.
  bool freeXOn = false;
  bool trusted = true;
  bool capturePermitted = true;
  bool captureGranted = true;
  bool chosenWindow = false;
  std::function<std::optional<QString>(const QString& base)> mentionAnswer;  // none: no symbol
  std::function<QCoro::Task<PublicX::Entry>(QString id, CancelToken token)> postReader;
  // What the app's show does once a page is asked for; none: nothing.
  std::function<void(Page)> onOpenPage;
};
