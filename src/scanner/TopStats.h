#pragma once
// The DorEREd statistics of one handle, and the accounts that mention one symbol. Their fields
// come with the DorEREd client; the scanner core only holds them.

struct TopStats {
  bool operator==(const TopStats&) const = default;
};

struct TopMentions {
  bool operator==(const TopMentions&) const = default;
};
