/*
 * Lists the titles of top-level X11 windows, top-most first, over an xcb connection opened for
 * each call. Windows come first from the window manager's stacking list, or its plain client list,
 * in reverse. The root window's children follow from top to bottom, each replaced by its first
 * titled child when it has no title itself. A window's title is fetched at most once per call,
 * from _NET_WM_NAME as UTF-8 or else from WM_NAME as Latin-1, and windows with neither are left
 * out.
 */
#include "platform/linux/XcbWindowTitles.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
namespace {

// Used twice: as the property length asked of the server, in 32-bit units, and as the character
// limit of the returned text.
constexpr uint32_t kMaxTitleChars = 256;

// xcb replies are allocated with malloc and must be released with free; Reply owns one.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> Own(T* reply) { return Reply<T>(reply, &std::free); }

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    // With only_if_exists set to 1, a name the server does not know yields NONE instead of a new
    // atom.
    auto reply = Own(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A text property; nothing when the window does not have it.
std::optional<QString> TextProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                                    bool utf8) {
    if (property == XCB_ATOM_NONE || type == XCB_ATOM_NONE) return std::nullopt;
    auto reply = Own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, property, type, 0, kMaxTitleChars), nullptr));
    // Format 8 means byte-sized items; a property in any other format is not read as text.
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8) return std::nullopt;
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    QString text = utf8 ? QString::fromUtf8(bytes, length) : QString::fromLatin1(bytes, length);
    // 256 units of four bytes allow up to 1024 bytes, which are cut here to 256 characters.
    return text.left(int(kMaxTitleChars));
}

std::vector<xcb_window_t> WindowList(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property) {
    if (property == XCB_ATOM_NONE) return {};
    auto reply = Own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, property, XCB_ATOM_WINDOW, 0, 1 << 16), nullptr));
    if (!reply || reply->format != 32) return {};
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, and each window id takes four.
    return {windows, windows + xcb_get_property_value_length(reply.get()) / 4};
}

std::vector<xcb_window_t> Children(xcb_connection_t* c, xcb_window_t w) {
    auto reply = Own(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    if (!reply) return {};
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    return {children, children + xcb_query_tree_children_length(reply.get())};
}

} // namespace

std::optional<QStringList> XcbWindowTitles::TopLevelTitles() {
    const QByteArray display = m_display.toLocal8Bit();
    // With no display given and no $DISPLAY, the result is no list at all, which differs from an
    // empty list.
    if (m_display.isEmpty() && !std::getenv("DISPLAY")) return std::nullopt;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(m_display.isEmpty() ? nullptr : display.constData(), nullptr), &xcb_disconnect);
    xcb_connection_t* c = connection.get();
    // xcb_connect always returns a connection object, possibly in an error state, and the
    // unique_ptr disconnects it either way.
    if (xcb_connection_has_error(c)) return std::nullopt;
    // Only the first screen is looked at.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return std::nullopt;

    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME"), utf8 = Atom(c, "UTF8_STRING");
    // Each window's title is asked of the server once: a question is a round trip.
    std::map<xcb_window_t, std::optional<QString>> known;
    const auto title = [&](xcb_window_t w) -> std::optional<QString> {
        // Results without a title are cached too, so an untitled window is not asked again.
        if (const auto found = known.find(w); found != known.end()) return found->second;
        std::optional<QString> name = TextProperty(c, w, netName, utf8, true);
        if (!name) name = TextProperty(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, false);
        known.emplace(w, name);
        return name;
    };

    // Both lists run bottom to top; the top-most window comes first here.
    std::vector<xcb_window_t> order = WindowList(c, screen->root, Atom(c, "_NET_CLIENT_LIST_STACKING"));
    if (order.empty()) order = WindowList(c, screen->root, Atom(c, "_NET_CLIENT_LIST"));
    std::vector<xcb_window_t> windows(order.rbegin(), order.rend());
    const std::vector<xcb_window_t> children = Children(c, screen->root);
    // The query tree also lists children from bottom to top, so walking it backwards keeps the
    // top-most first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // A window manager's frame holds the titled client one level down.
        xcb_window_t w = *it;
        if (!title(w))
            for (xcb_window_t inner : Children(c, w))
                if (title(inner)) {
                    w = inner;
                    break;
                }
        // A window already in the client list is not added twice.
        if (std::find(windows.begin(), windows.end(), w) == windows.end()) windows.push_back(w);
    }
    QStringList titles;
    // Windows without a title are left out of the result.
    for (xcb_window_t w : windows)
        if (auto text = title(w)) titles << *text;
    return titles;
}

} // namespace platform
