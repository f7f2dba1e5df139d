#pragma once

#include <QLabel>

// A value label in a fixed place, right-aligned. Its place holds every count up to 32,767; a
// larger one, such as the unused moves of a solution of millions of letters, is drawn one step
// smaller when that shows every digit, and is otherwise cut on the left ("…483647") in the
// label's own font, the whole figure in its tooltip. A note (why a run failed, where the value
// cannot say) is a tooltip too.
//
// Assistive technologies read it by its caption and its value, "Moves: 8", its caption being its
// accessible name, and its note in its description.
//
// A value label may stand over part of its caption, so it leaves the mouse to the caption
// except while it has a tooltip to show.
class CountLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CountLabel(QWidget *parent = nullptr);

    void setValue(const QString &value);
    // Empty for none.
    void setNote(const QString &note);
    const QString &note() const { return m_note; }

    // The font the value is drawn in: the label's own, or one step smaller when that shows the
    // whole value.
    QFont fittedFont() const;
    // The value as drawn: whole, or cut on the left with an ellipsis.
    QString shownText() const;
    // What the mouse resting on the value shows: the whole value when it is cut, then the note.
    QString fullToolTip() const;

    // Where a label at `place` that needs `needed` pixels goes: it grows to the right up to
    // `rightmost`, and then to the left.
    static QRect widened(QRect place, int needed, int rightmost);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateMouse();

    QString m_note;
};
