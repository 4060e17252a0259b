// libFuzzer target for the input grammar's outside-facing readers: the selection of pasted text,
// the strict link splitter and the rich-text reader. Run by tools/test for a bounded time; run
// it longer by hand with `build/fuzz/fuzz/grammar_fuzz -max_total_time=600 fuzz/corpus`.
#include "model/DEXInput.h"
#include "model/RTFText.h"
#include "model/UrlParts.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the reader, so one corpus covers all three.
  const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
  const QString text = QString::fromUtf8(bytes);
  switch (data[0] % 4) {
    case 0:
      (void)DEXInput::selection(text);
      break;
    case 1:
      // A text that splits must come back whole from its pieces.
      if (const auto parts = UrlParts::split(text)) {
        if (parts->text() != text) std::abort();
        (void)parts->queryItems();
        (void)DEXInput::parse(text);
      }
      break;
    case 2:
      if (const auto plain = RTFText::plain(bytes)) (void)DEXInput::selection(*plain);
      break;
    default:
      (void)DEXInput::tokens(text);
      (void)DEXInput::resolve(text, {text});
      break;
  }
  return 0;
}
