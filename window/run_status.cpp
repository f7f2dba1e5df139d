#include "window/run_status.h"

#include "view/field_values.h"

#include <QAccessibleWidget>
#include <QStringList>

namespace {

// A status bar, which a screen reader can read again on request, named by the last summary.
class RunStatusAccessible : public QAccessibleWidget
{
public:
    explicit RunStatusAccessible(RunStatus *status)
        : QAccessibleWidget(status, QAccessible::StatusBar)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const RunStatus *>(widget())->summary();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *runStatusAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("RunStatus") && object && object->isWidgetType())
        return new RunStatusAccessible(static_cast<RunStatus *>(object));
    return nullptr;
}

QString field(const FieldValues &fields, Field which)
{
    return QString::fromStdString(fields.text(which));
}

// "1 error", "2 errors": a count as the field shows it, with its noun.
QString counted(const FieldValues &fields, Field which, const char *one, const char *many)
{
    const QString count = field(fields, which);
    return count + QLatin1Char(' ') + QLatin1String(count == QLatin1String("1") ? one : many);
}

// Why a level is not valid: the counts that break its rules.
QStringList levelFaults(const FieldValues &fields)
{
    QStringList faults;
    if (field(fields, Field::lblErrors) != QLatin1String("0"))
        faults << counted(fields, Field::lblErrors, "error", "errors");
    if (field(fields, Field::lblBoxes) != field(fields, Field::lblGoals))
        faults << counted(fields, Field::lblBoxes, "box", "boxes")
               << counted(fields, Field::lblGoals, "goal", "goals");
    else if (field(fields, Field::lblBoxes) == QLatin1String("0"))
        faults << QStringLiteral("no boxes");
    if (field(fields, Field::lblMann) != QLatin1String("1"))
        faults << counted(fields, Field::lblMann, "sokoban", "sokobans");
    return faults;
}

} // namespace

RunStatus::RunStatus(QWidget *parent)
    : QWidget(parent)
{
    static const bool isInstalled = (QAccessible::installFactory(runStatusAccessible), true);
    Q_UNUSED(isInstalled);
    setObjectName(QStringLiteral("lblRunStatus"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(1, 1);
}

void RunStatus::announce(const QString &summary)
{
    m_summary = summary;
    // The change of name reaches a screen reader over AT-SPI, which passes no alerts on; other
    // platforms speak the alert. Both go also when the sentence is the last run's again.
    for (const QAccessible::Event type : {QAccessible::NameChanged, QAccessible::Alert}) {
        QAccessibleEvent event(this, type);
        QAccessible::updateAccessibility(&event);
    }
}

QString runSummary(const FieldValues &fields)
{
    if (field(fields, Field::lblValidMap) != QLatin1String("YES"))
        return (QStringList(QStringLiteral("Level not valid")) + levelFaults(fields))
            .join(QStringLiteral(", "));
    const QString moves = counted(fields, Field::lblMoves, "move", "moves");
    const QString pushes = counted(fields, Field::lblPushes, "push", "pushes");
    if (field(fields, Field::lblValidSolution) == QLatin1String("YES"))
        return QStringList({QStringLiteral("Solution valid"), moves, pushes})
            .join(QStringLiteral(", "));
    QStringList parts(QStringLiteral("Solution not valid"));
    parts << (field(fields, Field::lblSolved) == QLatin1String("YES")
                  ? QStringLiteral("map solved")
                  : QStringLiteral("map not solved"));
    if (field(fields, Field::lblSolErrors) != QLatin1String("0"))
        parts << counted(fields, Field::lblSolErrors, "error", "errors");
    parts << moves << pushes;
    return parts.join(QStringLiteral(", "));
}
