#include "window/run_status.h"

#include <QAccessibleWidget>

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
