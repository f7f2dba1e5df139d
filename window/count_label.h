#pragma once

#include <QLabel>

// A value label in a fixed place, right-aligned. Its place holds every count up to 32,767; a
// larger one, such as the unused moves of a solution of millions of letters, is drawn in a
// smaller font so that every digit shows, rather than cut on the left.
class CountLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CountLabel(QWidget *parent = nullptr);

    // The font the text is drawn in: the label's own, or a smaller one when it would not fit.
    QFont fittedFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
