/*
 * Tracks the lock-key lights through the X11 keyboard extension. The constructor checks the
 * extension, finds each light's indicator index, subscribes to indicator events, reads the current
 * state and then installs a native event filter. That filter updates the state bitmask from each
 * indicator event and emits Changed. Without X11, IsOn always reports off.
 */
#include "platform/LockKeys.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
// The C header names a field "explicit".
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit
#endif

namespace platform {

#if QT_CONFIG(xcb)
namespace {

// xcb replies are allocated by the library and released with free; the smart pointer does that on
// every return path.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> Take(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

// Null when there is no GUI application or it does not run on X11, e.g. offscreen or Wayland.
xcb_connection_t* X11Connection() {
    auto* app = qGuiApp;
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The keyboard map's index of the named indicator, -1 when it has none.
int IndicatorIndex(xcb_connection_t* connection, const char* name) {
    // The 1 asks for an existing atom only, so a name the server does not know gives XCB_ATOM_NONE
    // instead of a new atom.
    const auto atom =
        Take(xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) return -1;
    const auto found = Take(xcb_xkb_get_named_indicator_reply(
        connection,
        xcb_xkb_get_named_indicator(connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_LED_CLASS_DFLT_XI_CLASS,
                                    XCB_XKB_ID_DFLT_XI_ID, atom->atom),
        nullptr));
    return found && found->found ? found->ndx : -1;
}

}  // namespace
#endif

LockKeyWatcher::LockKeyWatcher(QObject* parent) : QObject(parent) {
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = X11Connection();
    if (!connection) return;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!extension || !extension->present) return;
    const auto use = Take(xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (!use || !use->supported) return;
    m_connection = connection;
    // Extension events arrive numbered from first_event; the filter compares against this base.
    m_eventBase = extension->first_event;
    const char* names[3] = {"Caps Lock", "Num Lock", "Scroll Lock"};
    for (int i = 0; i < 3; ++i) m_index[i] = IndicatorIndex(connection, names[i]);
    // Only the indicator events are added to what the toolkit already asked for.
    xcb_xkb_select_events(connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_INDICATOR_STATE_NOTIFY, 0,
                          XCB_XKB_EVENT_TYPE_INDICATOR_STATE_NOTIFY, 0, 0, nullptr);
    xcb_flush(connection);
    // Read after subscribing, so a change between the read and the subscription is not missed.
    ReadState();
    m_available = true;
    // Installed last, once the state is valid; the destructor removes it only when this point was
    // reached.
    QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

LockKeyWatcher::~LockKeyWatcher() {
    if (m_available && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool LockKeyWatcher::IsOn(LockKey key) const {
    const int index = m_index[static_cast<int>(key)];
    // The state holds one bit per indicator index; e.g. index 1 with state 0b10 means on.
    return m_available && index >= 0 && (m_state >> index) & 1u;
}

void LockKeyWatcher::ReadState() {
#if QT_CONFIG(xcb)
    auto* connection = static_cast<xcb_connection_t*>(m_connection);
    const auto reply = Take(xcb_xkb_get_indicator_state_reply(
        connection, xcb_xkb_get_indicator_state(connection, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    if (reply) m_state = reply->state;
#endif
}

bool LockKeyWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#if QT_CONFIG(xcb)
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by other clients and is masked off before comparing.
    if ((event->response_type & 0x7f) != m_eventBase) return false;
    // Every keyboard-extension event carries its own type in the second byte.
    const auto* notify = static_cast<const xcb_xkb_indicator_state_notify_event_t*>(message);
    if (notify->xkbType != XCB_XKB_INDICATOR_STATE_NOTIFY) return false;
    m_state = notify->state;
    emit Changed();
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    // The toolkit still sees the event.
    return false;
}

}  // namespace platform
