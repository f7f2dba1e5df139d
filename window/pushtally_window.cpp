#include "window/pushtally_window.h"

#include "core/run_failure.h"
#include "core/unicode_text.h"
#include "view/control_table.h"
#include "view/run_summary.h"
#include "window/area_text.h"
#include "window/board_window.h"
#include "window/count_label.h"
#include "window/file_opener.h"
#include "window/long_text_area.h"
#include "window/question_box.h"
#include "window/run_status.h"
#include "window/switch_label.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "window/pushtally_icon.xpm"

namespace {

// A screen shows about 60 pictures a second; showing the fields more often shows nothing more.
constexpr qint64 frameMilliseconds = 16;
// Painting may take at most a quarter of a replay's time: a picture that took t milliseconds
// waits 3t before the next one.
constexpr qint64 replayShareOfPainting = 3;
// An unpaced replay hands over to the event loop this often rather than at every step: a click
// or a key is still handled at once, and a step costs a hundredth of a hand-over.
constexpr qint64 pumpIntervalNanoseconds = 1'000'000;
// Between two looks at the clock an unpaced replay runs this many steps, some microseconds.
constexpr std::int32_t stepsBetweenClockReadings = 1024;
// Value labels show every digit of any count up to this one.
constexpr char widestCount[] = "32767";

std::size_t indexOf(Field field)
{
    return static_cast<std::size_t>(field);
}

// The areas that a file fills, in the window's list of what they held when it was opened.
std::optional<std::size_t> openedIndex(Field area)
{
    if (area == Field::txtGivenMap)
        return 0;
    if (area == Field::txtSolution)
        return 1;
    return std::nullopt;
}

std::optional<Field> fieldNamed(std::string_view name)
{
    for (int i = 0; i < fieldCount; ++i) {
        if (fieldName(static_cast<Field>(i)) == name)
            return static_cast<Field>(i);
    }
    return std::nullopt;
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont controlFont(ControlFont look)
{
    QFont font = QApplication::font();
    if (look == ControlFont::System)
        return font;
    const FontDescription &description = fontDescription(look);
    QStringList families;
    for (const char *family : description.families)
        families.append(QString::fromUtf8(family));
    font.setFamilies(families);
    font.setPointSizeF(description.points);
    font.setBold(description.isBold);
    if (description.isFixedPitch) {
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    }
    return font;
}

LongTextArea *makeTextArea(bool wrapsLines, QWidget *parent)
{
    auto *area = new LongTextArea(parent);
    area->setTabChangesFocus(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (wrapsLines) {
        area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        area->setWordWrapMode(QTextOption::WrapAnywhere);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        area->setLineWrapMode(QPlainTextEdit::NoWrap);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    return area;
}

QWidget *makeControl(const ControlDescription &control, QWidget *parent)
{
    const QString caption = QString::fromUtf8(control.caption);
    const bool rightAligned = control.settings & RightAligned;
    switch (control.kind) {
    case ControlKind::Frame:
        return new QGroupBox(caption, parent);
    case ControlKind::Label:
    case ControlKind::SwitchLabel: {
        QLabel *label = control.kind == ControlKind::SwitchLabel ? new SwitchLabel(parent)
                        : rightAligned                           ? new CountLabel(parent)
                                                                 : new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setText(caption);
        label->setAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        if (control.settings & Bordered)
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
        return label;
    }
    case ControlKind::TextArea:
    case ControlKind::WrappedArea:
        return makeTextArea(control.kind == ControlKind::WrappedArea, parent);
    case ControlKind::TextBox: {
        auto *box = new QLineEdit(caption, parent);
        if (rightAligned)
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (control.settings & ThreeCharacters)
            box->setMaxLength(3);
        return box;
    }
    case ControlKind::Button: {
        auto *button = new QPushButton(caption, parent);
        // Return and Enter press a focused button, as Space does.
        button->setAutoDefault(true);
        return button;
    }
    }
    return nullptr;
}

// Widens a control that is too narrow for what it must show, keeping its neighbours where they
// are. A value label grows into the free space at the right of its frame, then to the left,
// towards its caption. The slow-down box grows into the small gaps on either side of it.
void fitContents(QWidget *widget, const ControlDescription &control)
{
    const QFontMetrics metrics = widget->fontMetrics();
    QRect place = widget->geometry();
    if (control.kind == ControlKind::Label && (control.settings & RightAligned)) {
        const int needed = metrics.horizontalAdvance(QString::fromLatin1(widestCount)) + 2;
        place = CountLabel::widened(place, needed, widget->parentWidget()->width() - 3);
    } else if (control.kind == ControlKind::TextBox && (control.settings & ThreeCharacters)) {
        // A line edit keeps a frame and a margin of 2 pixels on either side of its text, and
        // room for the cursor after it.
        const int needed = metrics.horizontalAdvance(QStringLiteral("100")) + 8 + 2;
        const int extra = std::max(0, needed - place.width());
        place.adjust(-extra / 2, 0, extra - extra / 2, 0);
    }
    widget->setGeometry(place);
}

// Screen readers take a plain widget for a filler; the main window is a frame, named by its title.
QAccessibleInterface *windowAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("PushtallyWindow") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

// The keys that open a focused widget's context menu from the keyboard.
bool isMenuKey(const QKeyEvent &key)
{
    return (key.key() == Qt::Key_Menu && key.modifiers() == Qt::NoModifier)
           || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

QString widgetText(const QWidget *widget)
{
    if (const auto *area = qobject_cast<const LongTextArea *>(widget))
        return area->text();
    return qobject_cast<const QLineEdit *>(widget)->text();
}

} // namespace

PushtallyWindow::PushtallyWindow(QWidget *parent)
    : QWidget(parent)
{
    static const bool isInstalled = (QAccessible::installFactory(windowAccessible), true);
    Q_UNUSED(isInstalled);
    setWindowTitle(QStringLiteral("Pushtally"));
    setWindowIcon(QPixmap(pushtallyIcon));
    const QSize layoutSize(twipsToPixels(windowWidthTwips), twipsToPixels(windowHeightTwips));
    m_layout = new QWidget;
    m_layout->setObjectName(QStringLiteral("layout"));
    m_layout->resize(layoutSize);
    m_scroller = new QScrollArea(this);
    m_scroller->setFrameShape(QFrame::NoFrame);
    // Its scroll bars take the mouse; the keyboard goes round the controls alone.
    m_scroller->setFocusPolicy(Qt::NoFocus);
    m_scroller->setWidget(m_layout);
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_scroller);
    resize(layoutSize);
    m_boardWindow = std::make_unique<BoardWindow>();
    buildControls();
    // Last, so that it comes last to a screen reader too.
    m_runStatus = new RunStatus(m_layout);
    m_runStatus->move(layoutSize.width() - 1, layoutSize.height() - 1);
    bindEvents();
    fitScreen();
    m_logic.Form_Load();
    showFields();

    m_fileOpener = new FileOpener(this, [this] { return m_logic.AnalysisIdle; });
    connect(m_fileOpener, &FileOpener::levelOpened, this,
            [this](const QString &text) { paste(Field::txtGivenMap, text); });
    connect(m_fileOpener, &FileOpener::solutionOpened, this,
            [this](const QString &text) { paste(Field::txtSolution, text); });
    connect(m_fileOpener, &FileOpener::opened, this, &PushtallyWindow::showOpened);
    for (const Field area : {Field::txtGivenMap, Field::txtSolution})
        offerInMenu(qobject_cast<LongTextArea *>(m_widgets[indexOf(area)]),
                    m_fileOpener->openAction());
    for (const Field area :
         {Field::txtGivenMap, Field::txtSolution, Field::txtSolutionControl, Field::txtUsedMap})
        m_widgets[indexOf(area)]->installEventFilter(this);

    auto *quit = new QAction(QStringLiteral("Quit"), this);
    quit->setObjectName(QStringLiteral("actQuit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::WindowShortcut);
    addAction(quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    buildBoardWindow();
}

// The Board window opens and closes from a shortcut of either window and from the animated
// board's menu; it stays as it was left while the program runs.
void PushtallyWindow::buildBoardWindow()
{
    auto *toggle = new QAction(QStringLiteral("Board"), this);
    toggle->setObjectName(QStringLiteral("actBoard"));
    toggle->setCheckable(true);
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    toggle->setShortcutContext(Qt::WindowShortcut);
    addAction(toggle);
    m_boardWindow->addAction(toggle);
    connect(toggle, &QAction::toggled, m_boardWindow.get(), [this](bool isOpen) {
        if (!isOpen) {
            m_boardWindow->hide();
            return;
        }
        m_boardWindow->show();
        m_boardWindow->raise();
        m_boardWindow->activateWindow();
    });
    connect(m_boardWindow.get(), &BoardWindow::shownChanged, toggle, &QAction::setChecked);
    offerInMenu(qobject_cast<LongTextArea *>(m_widgets[indexOf(Field::txtSolutionControl)]),
                toggle);
}

PushtallyWindow::~PushtallyWindow() = default;

// The frame the platform puts around the window is known once the window is about to show.
void PushtallyWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        fitScreen();
}

// At a large scale the layout may not fit the screen: the window then opens as large as the
// screen leaves room for, frame and panels included, and scrolls.
void PushtallyWindow::fitScreen()
{
    const QScreen *where = screen();
    if (!where)
        return;
    const QSize frame = frameGeometry().size() - size();
    resize(size().boundedTo(where->availableGeometry().size() - frame));
}

void PushtallyWindow::openFile(const QString &path)
{
    m_fileOpener->open(path);
}

// Until the window manager has placed the window, the window is taken to stand where it was
// created, at the screen's top-left corner, and a dialog would be centred there. The window is
// placed before it is first exposed.
void PushtallyWindow::openFileOnceShown(const QString &path)
{
    m_fileToOpen = path;
    create();
    windowHandle()->installEventFilter(this);
}

bool PushtallyWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isMenuKey(*static_cast<QKeyEvent *>(event))) {
        if (auto *area = qobject_cast<LongTextArea *>(watched)) {
            openContextMenu(area);
            return true;
        }
    }
    if (watched == windowHandle() && event->type() == QEvent::Expose
        && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        // A chooser's or a message box's event loop must not run inside the expose handling.
        QTimer::singleShot(0, this, [this] { openFile(std::exchange(m_fileToOpen, {})); });
    }
    return QWidget::eventFilter(watched, event);
}

// The title names the file last opened, with the puzzle chosen from it ("name.sok: Level 3"),
// and the platform adds the program's name as it does to any window's title. While the user's
// edits leave the level or the solution other than what the file gave, it is marked
// ("name.sok*"); an undo back to the file's text takes the mark away.
void PushtallyWindow::showOpened(const QString &path, const QString &puzzle)
{
    const QFileInfo file(path);
    setWindowFilePath(file.absoluteFilePath());
    setWindowTitle((puzzle.isEmpty() ? file.fileName() : file.fileName() + ": " + puzzle)
                   + QStringLiteral("[*]"));
    for (const Field area : {Field::txtGivenMap, Field::txtSolution})
        m_openedTexts[*openedIndex(area)] = {m_fields.text(area), false, false};
    setWindowModified(false);
}

// The layout has no menu bar, so "Open..." and its shortcut show in the areas it fills, and
// "Board" in the animated board.
void PushtallyWindow::offerInMenu(LongTextArea *area, QAction *action)
{
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(area, &QWidget::customContextMenuRequested, this, [area, action](const QPoint &at) {
        QMenu *menu = area->createStandardContextMenu(at);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        menu->addAction(action);
        menu->popup(area->viewport()->mapToGlobal(at));
    });
}

// Shift+F10 and the menu key open the area's menu at its cursor, or in its middle when the cursor
// is out of sight, as the mouse's right button opens it where it points.
void PushtallyWindow::openContextMenu(LongTextArea *area)
{
    const QRect seen = area->viewport()->rect();
    const QPoint cursor = area->cursorRect().center();
    const QPoint at = seen.contains(cursor) ? cursor : seen.center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, area->viewport()->mapToGlobal(at));
    QApplication::sendEvent(area->viewport(), &request);
}

// Selecting everything and inserting the text is what a paste over the whole area does: one
// step the user can undo, and the area's change signal, which the window handles as an edit.
void PushtallyWindow::paste(Field area, const QString &text)
{
    auto *edit = qobject_cast<LongTextArea *>(m_widgets[indexOf(area)]);
    edit->selectAll();
    edit->pasteText(text);
}

void PushtallyWindow::buildControls()
{
    std::map<std::string_view, QWidget *> frames;
    for (const ControlDescription &control : controlTable()) {
        if (control.settings & PageOnly)
            continue;
        QWidget *parent = control.parent ? frames.at(control.parent) : m_layout;
        QWidget *widget = makeControl(control, parent);
        widget->setObjectName(QString::fromUtf8(control.name));
        widget->setGeometry(twipsToPixels(control.left), twipsToPixels(control.top),
                            twipsToPixels(control.width), twipsToPixels(control.height));
        if (control.font != ControlFont::System)
            widget->setFont(controlFont(control.font));
        fitContents(widget, control);
        if (control.toolTip)
            widget->setToolTip(QString::fromUtf8(control.toolTip));
        if (control.settings & StartsHidden)
            widget->hide();

        if (control.kind == ControlKind::Frame)
            frames.emplace(control.name, widget);
        if (const auto field = fieldNamed(control.name)) {
            m_widgets[indexOf(*field)] = widget;
            m_fields.setText(*field, control.caption);
            m_onScreen[indexOf(*field)] = control.caption;
        }
    }
    m_resetButton = findChild<QPushButton *>(QStringLiteral("cmdSlowDown"));
    nameByCaptions();

    QWidget *previous = nullptr;
    for (const char *name : tabOrder()) {
        QWidget *next = findChild<QWidget *>(QString::fromUtf8(name));
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
    findChild<QWidget *>(QString::fromUtf8(tabOrder().front()))->setFocus();
}

// For assistive technologies, which do not see which label stands by which control: a caption
// becomes the label of the control it captions, which names a text area or the slow-down box
// by the caption's text, as it reads at the time, and describes it by the caption's tooltip.
// A value label is named by its caption, and its value is its text.
void PushtallyWindow::nameByCaptions()
{
    for (const ControlCaption &captioned : controlCaptions()) {
        auto *control = findChild<QWidget *>(QString::fromUtf8(captioned.control));
        QStringList names;
        for (const char *name : captioned.labels) {
            if (!name)
                continue;
            auto *caption = findChild<QLabel *>(QString::fromUtf8(name));
            caption->setBuddy(control);
            names << caption->text();
            if (control->accessibleDescription().isEmpty() && control->toolTip().isEmpty())
                control->setAccessibleDescription(caption->toolTip());
        }
        if (qobject_cast<QLabel *>(control))
            control->setAccessibleName(names.join(QLatin1Char(' ')));
    }
}

void PushtallyWindow::bindEvents()
{
    for (const Field area :
         {Field::txtGivenMap, Field::txtSolution, Field::txtSolutionControl, Field::txtUsedMap}) {
        connect(qobject_cast<LongTextArea *>(m_widgets[indexOf(area)]),
                &QPlainTextEdit::textChanged, this, [this, area] { adoptEdit(area); });
    }
    connect(qobject_cast<QLineEdit *>(m_widgets[indexOf(Field::txtSlowDown)]),
            &QLineEdit::textChanged, this, [this] { adoptEdit(Field::txtSlowDown); });

    connect(qobject_cast<SwitchLabel *>(m_widgets[indexOf(Field::lblLuRdOption)]),
            &SwitchLabel::clicked, this, [this] {
                m_logic.lblLuRdOption_Click();
                finishHandler();
            });
    connect(findChild<QPushButton *>(QStringLiteral("btnAnalyse")), &QPushButton::clicked, this,
            &PushtallyWindow::analyse);
    connect(m_resetButton, &QPushButton::clicked, this, [this] {
        m_logic.cmdSlowDown_Click();
        finishHandler();
    });
}

// A run's input is kept as "Analyse" takes it, and its answers as they are given, so that the
// Board window steps through the very run that the window reports. A press during a run is
// ignored by the logic, and here too.
void PushtallyWindow::analyse()
{
    const bool isNewRun = m_logic.AnalysisIdle;
    if (isNewRun) {
        m_boardWindow->dropRun();
        m_runInput = RunInput{m_fields.text(Field::txtGivenMap),
                              m_fields.text(Field::txtSolution),
                              m_logic.LuRdOption == 0,
                              {}};
    }
    m_sincePumped.invalidate(); // a run hands over at its first step
    m_logic.btnAnalyse_Click();
    finishHandler();
    if (!isNewRun || !m_logic.AnalysisIdle)
        return;
    // Told once, when the run is over, not at every step it showed.
    m_runStatus->announce(QString::fromStdString(runSummary(m_fields)));
    if (m_runInput && m_fields.text(Field::lblValidMap) == "YES")
        m_boardWindow->offerRun(*std::exchange(m_runInput, std::nullopt));
}

// The user's edit replaces the stored text with what the widget holds, which is the text that
// was on screen: while a replay runs ahead of the screen, an edit applies to what the user saw.
void PushtallyWindow::adoptEdit(Field area)
{
    if (m_isShowing)
        return;
    std::string before = std::move(m_onScreen[indexOf(area)]);
    m_onScreen[indexOf(area)] = widgetText(m_widgets[indexOf(area)]).toStdString();
    m_fields.setText(area, m_onScreen[indexOf(area)]);
    m_behind.reset(indexOf(area));
    if (const auto opened = openedIndex(area)) {
        // The last run's input is no longer what the areas hold.
        m_runInput.reset();
        m_boardWindow->dropRun();
        if (!windowFilePath().isEmpty())
            markEdit(m_openedTexts[*opened], std::move(before), m_onScreen[indexOf(area)]);
    }
    m_logic.areaChanged(area);
    finishHandler();
}

// What the program writes, such as the solution after a run, is no edit: it stands for the file's
// text as long as the user had not changed that, so an edit back to it is no change.
void PushtallyWindow::markEdit(OpenedText &opened, std::string before, const std::string &after)
{
    if (std::exchange(opened.isRewritten, false) && !opened.isEdited)
        opened.text = std::move(before);
    opened.isEdited = after != opened.text;
    setWindowModified(
        std::ranges::any_of(m_openedTexts, [](const OpenedText &text) { return text.isEdited; }));
}

void PushtallyWindow::finishHandler()
{
    showFields();
    if (m_closeAfterRun && m_logic.AnalysisIdle) {
        m_closeAfterRun = false;
        close();
    }
}

void PushtallyWindow::showFields()
{
    m_isShowing = true;
    for (int i = 0; i < fieldCount; ++i) {
        if (m_behind.test(static_cast<std::size_t>(i)))
            showField(static_cast<Field>(i));
    }
    m_behind.reset();
    m_isShowing = false;
    qobject_cast<CountLabel *>(m_widgets[indexOf(Field::lblValidSolution)])
        ->setNote(hiddenFailure());
    // Where the level's first wrong character is, which may be one that shows as nothing.
    qobject_cast<CountLabel *>(m_widgets[indexOf(Field::lblErrors)])
        ->setNote(QString::fromStdString(mapErrorNote(m_logic.FirstMapError)));
}

// Why a solution is not valid, where the board and the counts cannot show it: the replay
// reached the letters it cannot count, or a letter that is not a move, which may be a line
// break or a character that takes no room on the screen. A text written as the checker words
// it, with what the reason means; empty for any other verdict.
QString PushtallyWindow::hiddenFailure() const
{
    if (m_fields.text(Field::lblValidMap) != "YES"
        || m_fields.text(Field::lblValidSolution) != "NO")
        return {};
    const Failure failure = replayFailure(m_logic);
    QString meaning;
    if (failure.reason == FailureReason::PositionLimit)
        meaning = QStringLiteral("The replay takes at most 32,766 letters.");
    else if (failure.reason == FailureReason::NotAMove)
        meaning = QStringLiteral("Only u, d, l and r are moves, in either case.");
    else
        return {};
    return QString::fromStdString(failureLine(failure)) + QLatin1Char('\n') + meaning;
}

void PushtallyWindow::showField(Field field)
{
    const std::string &text = m_fields.text(field);
    std::string &onScreen = m_onScreen[indexOf(field)];
    if (text == onScreen)
        return;
    onScreen = text;
    QWidget *widget = m_widgets[indexOf(field)];
    const QString shown = userText(text);
    if (auto *area = qobject_cast<LongTextArea *>(widget)) {
        area->showText(shown, positionInSight(field));
        if (field == Field::txtSolutionControl)
            m_boardWindow->followBoard(text);
    } else if (auto *box = qobject_cast<QLineEdit *>(widget)) {
        box->setText(shown);
    } else if (auto *value = qobject_cast<CountLabel *>(widget)) {
        value->setValue(shown);
    } else {
        qobject_cast<QLabel *>(widget)->setText(shown);
    }
}

// A new text shows from its top, unless part of it is to be kept in sight, such as the boundary
// between the letters done and those still to do: its position in the widget's UTF-16 text, or
// -1.
qsizetype PushtallyWindow::positionInSight(Field area) const
{
    const std::size_t focus = m_fields.focus(area);
    const std::string &text = m_fields.text(area);
    if (focus > text.size())
        return -1;
    return static_cast<qsizetype>(utf16Length(std::string_view(text).substr(0, focus)));
}

void PushtallyWindow::SetCaption(Field label, std::string_view text)
{
    m_fields.setText(label, text);
    m_behind.set(indexOf(label));
}

void PushtallyWindow::SetCount(Field label, std::int32_t value)
{
    m_fields.setCount(label, value);
    m_behind.set(indexOf(label));
}

std::string PushtallyWindow::GetText(Field area)
{
    return m_fields.text(area);
}

void PushtallyWindow::SetText(Field area, std::string_view text)
{
    if (const auto opened = openedIndex(area))
        m_openedTexts[*opened].isRewritten = true;
    m_fields.setText(area, text);
    m_behind.set(indexOf(area));
    m_logic.areaChanged(area);
}

void PushtallyWindow::SetText(Field area, const DeferredText &text)
{
    if (const auto opened = openedIndex(area))
        m_openedTexts[*opened].isRewritten = true;
    m_fields.setDeferred(area, text);
    m_behind.set(indexOf(area));
    m_logic.areaChanged(area);
}

void PushtallyWindow::SetResetVisible(bool visible)
{
    if (!visible && m_resetButton->hasFocus())
        focusBeforeReset();
    m_resetButton->setVisible(visible);
}

// "Reset to 0" hides itself when it is pressed, and a hidden control hands the focus on to the
// next one, which for the last control of the tab order is the level at the window's top. The
// focus goes back instead to the nearest control before it that can take it: the slow-down box
// that the press set to 0.
void PushtallyWindow::focusBeforeReset()
{
    const auto order = tabOrder();
    const auto reset = std::ranges::find_if(order, [this](const char *name) {
        return m_resetButton->objectName() == QLatin1String(name);
    });
    for (auto before = std::make_reverse_iterator(reset); before != order.rend(); ++before) {
        QWidget *control = findChild<QWidget *>(QString::fromUtf8(*before));
        if (control->isVisible() && control->isEnabled()) {
            control->setFocus(Qt::BacktabFocusReason);
            return;
        }
    }
}

std::int16_t PushtallyWindow::AskYesNo(std::string_view message, std::string_view title)
{
    showFields();
    QuestionBox box(fromUtf8(message), fromUtf8(title), this);
    const bool isYes = box.askedYes();
    if (m_runInput)
        m_runInput->answers.push_back(isYes);
    return isYes ? answerYes : answerNo;
}

std::int32_t PushtallyWindow::StepsPerPump() const
{
    // The first step of a run is handed over at once, so that its picture shows.
    return m_sincePumped.isValid() ? stepsBetweenClockReadings : 1;
}

void PushtallyWindow::PumpEvents()
{
    // A paced replay hands over and paints at every step, before the step's delay: the person
    // slowed it down to see each step, however long painting takes on a busy machine.
    const bool isPaced = m_logic.SlowDown != 0;
    if (!isPaced && m_sincePumped.isValid()
        && m_sincePumped.nsecsElapsed() < pumpIntervalNanoseconds)
        return;
    m_sincePumped.start();
    writePendingFields();

    const bool isFrameDue
        = isPaced || !m_sinceShown.isValid() || m_sinceShown.elapsed() >= m_frameInterval;
    if (!isFrameDue) {
        QCoreApplication::processEvents();
        return;
    }
    QElapsedTimer painting;
    painting.start();
    showFields();
    QCoreApplication::processEvents();
    // The widgets paint inside processEvents, and laying out a long wrapped text there takes
    // milliseconds, so the next picture waits in proportion to what this one cost. Only the
    // replay's pictures count, so that its first step is shown however shortly before it the
    // user typed.
    m_frameInterval = std::max(frameMilliseconds, replayShareOfPainting * painting.elapsed());
    m_sinceShown.start();
}

void PushtallyWindow::closeEvent(QCloseEvent *event)
{
    if (!m_logic.AnalysisIdle) {
        m_logic.requestStop();
        m_closeAfterRun = true;
        event->ignore();
        return;
    }
    m_boardWindow->hide();
    QWidget::closeEvent(event);
}
