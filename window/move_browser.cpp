#include "window/move_browser.h"

#include "core/unicode_text.h"
#include "view/control_table.h"
#include "window/area_text.h"
#include "window/count_label.h"
#include "window/long_text_area.h"
#include "window/point_slider.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// The counts a point shows, in the main window's order, each under a name of its own.
struct PointCount
{
    Field field;
    const char *name;
};

constexpr PointCount pointCounts[] = {
    {Field::lblBoxesOnGoal, "lblPointBoxesOnGoal"}, {Field::lblMoves, "lblPointMoves"},
    {Field::lblPushes, "lblPointPushes"},           {Field::lblInLine, "lblPointInLine"},
    {Field::lblChanges, "lblPointChanges"},         {Field::lblSteps, "lblPointSteps"},
};

QString controlCaption(std::string_view name)
{
    for (const ControlDescription &control : controlTable()) {
        if (name == control.name)
            return QString::fromUtf8(control.caption);
    }
    return {};
}

// A count's caption as the main window words it, both lines of one that takes two
// ("Pushing Sessions:").
QString fieldCaption(Field field)
{
    for (const ControlCaption &captioned : controlCaptions()) {
        if (fieldName(field) != captioned.control)
            continue;
        QStringList words;
        for (const char *label : captioned.labels) {
            if (label)
                words << controlCaption(label);
        }
        return words.join(QLatin1Char(' '));
    }
    return {};
}

} // namespace

MoveBrowser::MoveBrowser(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    m_slider = new PointSlider(this);
    m_slider->setObjectName(QStringLiteral("sldPoint"));
    column->addWidget(m_slider);
    m_pointText = new QLabel(this);
    m_pointText->setObjectName(QStringLiteral("lblPointText"));
    m_pointText->setTextFormat(Qt::PlainText);
    column->addWidget(m_pointText);

    auto *counts = new QGridLayout;
    for (std::size_t i = 0; i < std::size(pointCounts); ++i) {
        const QString caption = fieldCaption(pointCounts[i].field);
        auto *captionLabel = new QLabel(caption, this);
        auto *value = new CountLabel(this);
        value->setObjectName(QString::fromUtf8(pointCounts[i].name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setAccessibleName(caption);
        captionLabel->setBuddy(value);
        m_counts[i] = value;
        // Two columns of captioned counts, as many rows as it takes.
        const int row = static_cast<int>(i) / 2;
        const int place = static_cast<int>(i) % 2 * 2;
        counts->addWidget(captionLabel, row, place);
        counts->addWidget(value, row, place + 1);
    }
    counts->setColumnStretch(1, 1);
    counts->setColumnStretch(3, 1);
    column->addLayout(counts);

    auto *splitCaption = new QLabel(QStringLiteral("Solution, split at the point:"), this);
    column->addWidget(splitCaption);
    m_split = new LongTextArea(this);
    m_split->setObjectName(QStringLiteral("txtPointSolution"));
    m_split->setReadOnly(true);
    m_split->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_split->setTabChangesFocus(true);
    m_split->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_split->setWordWrapMode(QTextOption::WrapAnywhere);
    m_split->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_split->setAccessibleName(splitCaption->text());
    splitCaption->setBuddy(m_split);
    column->addWidget(m_split, 1);

    connect(m_slider, &QSlider::valueChanged, this, &MoveBrowser::showPoint);
    connect(m_slider, &PointSlider::previousPushRequested, this,
            [this] { goTo(m_browser->previousPush(m_browser->point())); });
    connect(m_slider, &PointSlider::nextPushRequested, this,
            [this] { goTo(m_browser->nextPush(m_browser->point())); });
    setEnabled(false);
}

MoveBrowser::~MoveBrowser() = default;

void MoveBrowser::browse(RunInput run)
{
    m_browser = std::make_unique<SolutionBrowser>(std::move(run));
    setEnabled(true);
    const QSignalBlocker quiet(m_slider);
    m_slider->setRange(0, m_browser->lastPoint());
    m_slider->setValue(m_browser->lastPoint());
    showPoint(m_browser->lastPoint());
}

void MoveBrowser::drop()
{
    if (!m_browser)
        return;
    m_browser.reset();
    setEnabled(false);
    const QSignalBlocker quiet(m_slider);
    m_slider->setRange(0, 0);
    m_slider->setValueText({});
    m_pointText->clear();
    for (CountLabel *count : m_counts)
        count->setValue({});
    m_split->showText({});
}

void MoveBrowser::goTo(int point)
{
    m_slider->setValue(point);
}

int MoveBrowser::point() const
{
    return m_browser ? m_browser->point() : 0;
}

const std::string &MoveBrowser::board() const
{
    return m_browser->analysis().text(Field::txtSolutionControl);
}

void MoveBrowser::showPoint(int point)
{
    const HeadlessAnalysis &analysis = m_browser->goTo(point);
    const QString pointText = QString::fromStdString(m_browser->pointText());
    m_slider->setValueText(pointText);
    m_pointText->setText(pointText);
    for (std::size_t i = 0; i < std::size(pointCounts); ++i)
        m_counts[i]->setValue(QString::fromStdString(analysis.text(pointCounts[i].field)));
    emit pointShown();
    // Laying out a solution of megabytes again takes a tenth of a second, far longer than the
    // analysis of a point: keys held down move the point at their own pace, and the split
    // solution follows the last of them once the events that came meanwhile are handled.
    if (!std::exchange(m_isSplitDue, true))
        QTimer::singleShot(0, this, &MoveBrowser::showSplit);
}

void MoveBrowser::showSplit()
{
    m_isSplitDue = false;
    if (!m_browser)
        return;
    // The letters done end where the analysis's own text of them ends; that place stays in
    // sight.
    const std::string &done = m_browser->analysis().text(Field::txtSolution);
    m_split->showText(userText(m_browser->splitSolution()),
                      static_cast<qsizetype>(utf16Length(done)));
    // The letters done are selected too, so that the point shows at a glance.
    QTextCursor before = m_split->textCursor();
    const int point = before.position();
    before.setPosition(0);
    before.setPosition(point, QTextCursor::KeepAnchor);
    m_split->setTextCursor(before);
}
