#pragma once
// The lights of the lock keys (Caps Lock, Num Lock, Scroll Lock) as the
// windowing system reports them: on X11 through its keyboard extension, whose
// indicator events the watcher follows. Elsewhere (offscreen, Wayland) the
// state is unknown.

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace platform {

enum class LockKey { Caps = 0, Num = 1, Scroll = 2 };

class LockKeyWatcher : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit LockKeyWatcher(QObject* parent = nullptr);
    ~LockKeyWatcher() override;

    // Whether the windowing system tells the lights at all.
    bool IsAvailable() const { return m_available; }
    bool IsOn(LockKey key) const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void Changed();

private:
    void ReadState();

    bool m_available = false;
    void* m_connection = nullptr;
    int m_eventBase = -1;
    // The indicator index of each lock key in the keyboard's map; -1 when it has none.
    int m_index[3] = {-1, -1, -1};
    unsigned m_state = 0;
};

}  // namespace platform
