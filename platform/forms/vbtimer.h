#pragma once
// A timer with the classic control's rules: it runs while Enabled is true and
// Interval is above 0 (an Interval of 0 never fires, unlike a QTimer, which would
// fire on every pass of the event loop); changing Interval restarts the count.
#include <QObject>
#include <QString>
#include <QTimer>

class VbTimer : public QObject
{
    Q_OBJECT
public:
    explicit VbTimer(QObject* parent = nullptr, Qt::TimerType type = Qt::CoarseTimer);

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    int Interval() const { return m_interval; }
    // Negative intervals are refused (the control raised an error for them).
    bool setInterval(int ms);

    QString Tag;

signals:
    void Timer();

private:
    void apply();
    QTimer m_timer;
    bool m_enabled = false;
    int m_interval = 0;
};
