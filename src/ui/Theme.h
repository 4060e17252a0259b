#pragma once
// The one dark theme every surface of the app draws with: colours from 24-bit hex values, the
// seven theme values, every other colour by the role it plays, and the font helper. No colour is
// written anywhere else. Sizes are points: one point is one logical pixel.

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

// A colour's channels from 0 to 1. Red is taken unmasked, so bits above the 24th raise it past 1.
struct RGB {
  double red = 0, green = 0, blue = 0;
  bool operator==(const RGB&) const = default;
};
RGB rgb(qint64 v);
// The hex value as a colour at full opacity (Qt keeps a red above 1 as an extended colour).
QColor hexColor(qint64 v);

const QColor& ink();    // black: text on `paper`
const QColor& paper();  // white: the panel's default text and icons
const QColor& fade();   // secondary text, captions, back and close controls
const QColor& ember();  // accent text and icons
const QColor& tile();   // card and row backgrounds
const QColor& chip();   // plain buttons and unselected chips

// The desktop's own colours, as its dark appearance shows them.
const QColor& mint();    // positive figures, the chain's mark, granted access
const QColor& orange();  // warnings and falling figures
const QColor& pink();    // losses in the ZodivA panel
const QColor& blue();    // the panel's tint (selected text) and the lens's highlight

// Colours of one surface each, by what they draw.
const QColor& primaryFill();   // the fill of a primary button
const QColor& placeholder();   // the search field's hint
const QColor& footerSymbol();  // the symbols of the footer's round buttons
const QColor& rowDetail();     // the second line of a window's or a tab's row
const QColor& stripFill();     // the darker strip above a set's rows
const QColor& iconTop();       // an app without an icon: its tile, top to bottom,
const QColor& iconBottom();    //   and its letter
const QColor& iconLetter();
const QColor& ownIconTop();       // the app's own icon: its tile's top (the bottom is `tile`)
const QColor& knobDisabled();     // a disabled switch's knob
const QColor& scannerShortcut();  // the quick start's X Scanner tile
const QColor& textDisabled();     // a disabled text button
const QColor& gain();             // a candle that closed at or above its open; a positive change
const QColor& loss();             // a candle that closed below its open; a negative change
const QColor& chartGrid();        // the candle plot's grid
const QColor& dropTabFill();      // the DEX drop tab, idle and hot: fill, content and border
const QColor& dropTabHotFill();
const QColor& dropTabInk();
const QColor& dropTabHotInk();
const QColor& dropTabBorder();
const QColor& dropBoxFill();  // the scanner's drop box, idle: its fill and dashed border
const QColor& dropBoxBorder();
const QColor& submitIdle();  // the scanner's submit symbol while there is nothing to submit
const QColor& videoRed();    // the play symbol of a video link and the player's YouTube badge
const QColor& lensFill();    // the lens card's ground
const QColor& pillFill();    // the contract pill's capsule, idle and under the pointer
const QColor& pillHotFill();
const QColor& playerGround();    // the video player: its ground behind the picture and the page,
const QColor& playerBar();       //   the bar of a file's controls
const QColor& playerGroove();    //   and the groove of its position slider
const QColor& musicGlowStart();  // the music card's glow behind a cover, corner to corner
const QColor& musicGlowMiddle();
const QColor& musicGlowEnd();
const QColor& musicKeysIdle();  // the keys of the music card while nothing plays
const QColor& focusRing();      // the overview's meters: the focus timer's ring,
const QColor& batteryRing();    //   the battery's (the disk's is `paper`)
const QColor& cardGround();     // the overview's agenda and empty music cards
const QColor& cardOutline();    //   and their thin outline
const QColor& heatmapText();    // the activity heatmap's labels
const QColor& dateTileTop();    // the agenda's date tile, top-leading to bottom-trailing
const QColor& dateTileBottom();
// The presentation picture's backdrop: four gradient stops and the glow's inner and outer
// colours, for a panel at the right edge or the left.
struct PreviewColours {
  QColor stops[4];
  QColor glowInner, glowOuter;
};
const PreviewColours& previewColours(bool right);

// Colours a decision returns as 24-bit values: the pin of a Switch row (on a highlighted row,
// pinned, not pinned) and the letters of tabs without an icon, one of eight by the row's place.
inline constexpr qint64 pinHighlighted = 0x000000, pinPinned = 0x525252, pinLoose = 0x969696;
inline constexpr qint64 tabLetters[8] = {0x25344B, 0x135ABA, 0xDA632F, 0x222224,
                                         0x8640CD, 0x6742DF, 0xAB3518, 0x037071};

// `c` at `opacity` (0 to 1).
QColor withAlpha(QColor c, double opacity);
// `c` in a style sheet, at `opacity` of its own alpha: style sheets name no colour of their own.
QString css(const QColor& c, double opacity = 1);

// `curve`: the rounded outline of cards, rows and tiles.
inline constexpr double curveRadius = 14;
QPainterPath curve(const QRectF& rect);
QPainterPath capsule(const QRectF& rect);
// A card: `fill` in `curve`.
void paintCard(QPainter& p, const QRectF& box, const QColor& fill = tile());

// The desktop's sans-serif at `pixels` logical pixels; fractional sizes stay exact.
QFont uiFont(double pixels, QFont::Weight weight = QFont::Normal);
