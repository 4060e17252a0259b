#pragma once
// X-like pages for the real-browser runs of the on-page reader: posts as <article> elements with
// author and time links, text in spans, and action buttons, as the X site writes them.

#include <QByteArray>
#include <QString>

namespace XPages {

inline QString address(int n) {
  return QStringLiteral("0x%1").arg(n, 40, 16, QChar(u'0'));
}
inline QString postID(int n) {
  return QString::number(1790000000000000000LL + n);
}

inline QString post(const QString& author, int n, const QString& text, const QString& extra = {}) {
  return QStringLiteral(
             "<article class=\"css-175oi2r tweet\" data-testid=\"tweet\" role=\"article\">"
             "<div><a href=\"/%1\">%1</a> <a href=\"/%1/status/%2\"><time>2h</time></a></div>"
             "<div lang=\"en\" data-testid=\"tweetText\"><span>%3</span></div>%4"
             "<div role=\"group\" aria-label=\"actions\"><button>Reply</button><button>Repost</button>"
             "<button>Like</button></div></article>")
      .arg(author, postID(n), text, extra);
}

inline QByteArray page(const QString& title, const QString& body) {
  return (QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>") + title +
          QStringLiteral("</title><style>body{margin:0;font:15px sans-serif} nav{position:fixed;left:0;top:0;width:"
                         "110px} main{margin-left:120px;width:600px} article{border-bottom:1px solid #ccc;"
                         "padding:6px} .fold{height:1600px}</style></head><body>") +
          body + QStringLiteral("</body></html>"))
      .toUtf8();
}

inline QString nav() {
  return QStringLiteral(
             "<nav aria-label=\"Primary\"><a href=\"/home\">Home</a> <a href=\"/explore\">Explore</a>"
             "<p>Nav ") +
         address(0x1111) + QStringLiteral("</p></nav>");
}

// The home timeline: labelled addresses in two posts on screen; an address in a reply box, a nav, a
// dialog, an embedded frame and a post below the fold, none of which may be read.
inline QByteArray home() {
  // A header above the posts keeps them on screen after a wheel click or two.
  return page(
      QStringLiteral("Home / X"),
      nav() + QStringLiteral("<main><h2 style=\"height:300px\">Home</h2>") +
          post(QStringLiteral("alice"), 1, QStringLiteral("$pepe: ") + address(0xA1) + QStringLiteral(" is live"),
               QStringLiteral("<div role=\"textbox\" contenteditable=\"true\">") + address(0x2222) +
                   QStringLiteral("</div>")) +
          post(QStringLiteral("bob"), 2, QStringLiteral("CA ") + address(0xB2)) +
          QStringLiteral("<div role=\"dialog\" aria-label=\"Share\"><article><p>") + address(0x4444) +
          QStringLiteral("</p></article></div><iframe srcdoc=\"<article><p>") + address(0x5555) +
          QStringLiteral("</p></article>\" width=\"300\" height=\"60\"></iframe><div class=\"fold\"></div>") +
          post(QStringLiteral("carol"), 3, QStringLiteral("below ") + address(0x6666)) + QStringLiteral("</main>"));
}

// A timeline of `count` posts, every third naming an address.
inline QByteArray timeline(int count) {
  QString body = nav() + QStringLiteral("<main>");
  for (int i = 1; i <= count; ++i)
    body += post(QStringLiteral("user%1").arg(i), i,
                 i % 3 ? QStringLiteral("gm, post %1 of the day").arg(i)
                       : QStringLiteral("$tok%1: ").arg(i) + address(i) + QStringLiteral(" launched"));
  return page(QStringLiteral("Home / X"), body + QStringLiteral("</main>"));
}

// `count` short posts, all on screen at once: the walk visits every one of them.
inline QByteArray dense(int count) {
  QString body = nav() + QStringLiteral("<main style=\"font-size:4px\">");
  for (int i = 1; i <= count; ++i)
    body += QStringLiteral(
                "<article class=\"tweet\" style=\"display:inline-block;padding:0;border:0\"><a href=\"/u%1\">u</a>"
                "<span> p%1 </span><a href=\"/u%1/status/%2\">t</a></article>")
                .arg(i)
                .arg(postID(i));
  return page(QStringLiteral("Home / X"), body + QStringLiteral("</main>"));
}

// `handle`'s profile page with `count` of its posts, and a repost of another account's.
inline QByteArray profile(const QString& handle, int count) {
  QString body = nav() + QStringLiteral("<main><h2>") + handle + QStringLiteral("</h2>");
  for (int i = 1; i <= count; ++i)
    body += post(handle, i, QStringLiteral("CA: ") + address(0xC0 + i) + QStringLiteral(" post %1").arg(i));
  body += post(QStringLiteral("someone"), 50, QStringLiteral("quoted"));
  return page(handle + QStringLiteral(" / X"), body + QStringLiteral("</main>"));
}

}  // namespace XPages
