#pragma once
// The circular token picture: the bitmap filling a circle, or a mint disc with the first two
// characters of the label in capitals. A thin white ring lies over either. Decorative only.

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class DEXTokenImage : public QWidget {
  Q_OBJECT
public:
  DEXTokenImage(double size, QWidget* parent = nullptr);

  void set(const std::optional<QImage>& bitmap, const QString& label);
  const std::optional<QImage>& bitmap() const { return picture; }
  const QString& label() const { return text; }
  void setDiameter(double size);
  double diameter() const { return side; }

  // The placeholder's text: the label's first two user-perceived characters, upper-cased
  // without regard to the locale ("ß" becomes "SS").
  static QString letters(const QString& label);
  static double letterSize(double size) { return 0.36 * size; }
  static void paint(QPainter& p, const QRectF& box, const std::optional<QImage>& bitmap, const QString& label);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  double side;
  std::optional<QImage> picture;
  QString text;
};
