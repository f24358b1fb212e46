/*
 * Drives the X server over an xcb connection and asks it what the window manager has done. The
 * constructor finds the root window, checks for XTEST and copies the keyboard mapping; a failure
 * leaves a text in error_, after which the input methods do nothing. Input goes out as FakeInput
 * requests followed by a RoundTrip. The queries read root properties, coordinates or pixels and
 * give an empty or zero result when no usable reply comes. WindowManagerRoundTrip waits for the
 * window manager itself, which RoundTrip cannot do.
 */
#include "x_server_person.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xproto.h>

namespace xperson {

namespace {

// The XTEST extension's one request used here, FakeInput: an input event as a device gives it.
xcb_extension_t xtestExtension{"XTEST", 0};
constexpr std::uint8_t kFakeInputOpcode = 2;

// The request as it goes on the wire; xcb fills in the header (the opcodes and the length).
struct FakeInputRequest {
    std::uint8_t majorOpcode;
    std::uint8_t minorOpcode;
    std::uint16_t length;
    std::uint8_t type;
    std::uint8_t detail;
    std::uint8_t pad0[2];
    std::uint32_t time;
    std::uint32_t root;
    std::uint8_t pad1[8];
    std::int16_t rootX;
    std::int16_t rootY;
    std::uint8_t pad2[7];
    std::uint8_t deviceId;
};
// The fields add up to 36 bytes with the padding spelled out; a changed field would shift what the
// server reads.
static_assert(sizeof(FakeInputRequest) == 36);

constexpr std::uint8_t kLeftButton = 1;

// xcb hands out a reply as malloc memory, which the caller releases with free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

}  // namespace

XServerPerson::XServerPerson() {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even when it fails, so the error must be asked for, and the
    // destructor still has to disconnect.
    if (xcb_connection_has_error(connection_) != 0) {
        error_ = "no X server to connect to";
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Steps to the screen the display name chose: for ":0.1" screenNumber is 1 and the loop steps
    // once.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    root_ = screens.data->root;
    // This reply belongs to xcb's own cache, so it must not go into a Reply and be freed.
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection_, &xtestExtension);
    if (xtest == nullptr || xtest->present == 0) {
        error_ = "the X server has no XTEST extension";
        return;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    minKeycode_ = setup->min_keycode;
    // The protocol keeps keycodes within 8 to 255, so the count is at most 248 and fits a byte.
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, minKeycode_, count), nullptr));
    if (mapping == nullptr) {
        error_ = "the X server tells no keyboard mapping";
        return;
    }
    perKeycode_ = mapping->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    // Copied because the keysyms lie inside the reply, which is freed when the constructor ends.
    keysyms_.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));
}

XServerPerson::~XServerPerson() {
    if (connection_ != nullptr) xcb_disconnect(connection_);
}

// Queues the request without waiting; the caller's RoundTrip flushes it. The position matters for
// motion, and the button and key calls leave it at its default.
void XServerPerson::FakeInput(std::uint8_t type, std::uint8_t detail, QPoint at) {
    FakeInputRequest body{};
    body.type = type;
    body.detail = detail;
    body.time = XCB_CURRENT_TIME;
    body.root = root_;
    body.rootX = static_cast<std::int16_t>(at.x());
    body.rootY = static_cast<std::int16_t>(at.y());
    // xcb may put a longer header into the two parts before the ones it is given.
    iovec parts[4] = {};
    parts[2].iov_base = &body;
    parts[2].iov_len = sizeof body;
    // The 2 counts the body and an empty padding part, 36 being a multiple of four already; the
    // closing 1 says that no reply follows.
    const xcb_protocol_request_t request{2, &xtestExtension, kFakeInputOpcode, 1};
    xcb_send_request(connection_, 0, parts + 2, &request);
}

// The server handles one connection's requests in order, so the reply to this harmless query
// proves that the earlier ones are done.
void XServerPerson::RoundTrip() {
    Reply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

void XServerPerson::MoveTo(QPoint screen) {
    if (!error_.empty()) return;
    FakeInput(XCB_MOTION_NOTIFY, 0, screen);  // detail 0: to an absolute position
    RoundTrip();
}

void XServerPerson::Press(QPoint screen) {
    if (!error_.empty()) return;
    // The pointer must move first, as the button press takes effect wherever the pointer stands.
    FakeInput(XCB_MOTION_NOTIFY, 0, screen);
    FakeInput(XCB_BUTTON_PRESS, kLeftButton);
    RoundTrip();
}

void XServerPerson::Release() {
    if (!error_.empty()) return;
    FakeInput(XCB_BUTTON_RELEASE, kLeftButton);
    RoundTrip();
}

void XServerPerson::Click(QPoint screen) {
    Press(screen);
    Release();
}

// Looks at the first keysym of each keycode, the unshifted one. With minKeycode_ 8 and 7 entries a
// keycode, a match at index 14 gives 8 + 14 / 7 = 10. The result 0 means not found, as no keycode
// is below 8.
std::uint8_t XServerPerson::KeycodeOf(Keysym key) {
    for (std::size_t i = 0; perKeycode_ > 0 && i < keysyms_.size(); i += perKeycode_)
        if (keysyms_[i] == key) return static_cast<std::uint8_t>(minKeycode_ + i / perKeycode_);
    return 0;
}

bool XServerPerson::Key(Keysym key) {
    const std::uint8_t code = error_.empty() ? KeycodeOf(key) : 0;
    if (code == 0) return false;
    FakeInput(XCB_KEY_PRESS, code);
    FakeInput(XCB_KEY_RELEASE, code);
    RoundTrip();
    return true;
}

// Stops at the first character without a key, when those before it are already typed; an empty
// text gives true.
bool XServerPerson::Type(const QString& text) {
    // Latin-1 characters have their code as keysym.
    for (const QChar c : text)
        if (c.unicode() > 0xff || !Key(c.unicode())) return false;
    return true;
}

std::uint32_t XServerPerson::Atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::string(name).size()), name),
        nullptr));
    return reply != nullptr ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
}

// The limit of 4096 counts 32-bit units, while the value length counts bytes: 8 bytes give two
// entries. A property that does not exist has format 0 and so gives an empty list.
std::vector<std::uint32_t> XServerPerson::RootProperty(std::uint32_t atom, std::uint32_t type) {
    if (connection_ == nullptr || xcb_connection_has_error(connection_) != 0) return {};
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root_, atom, type, 0, 4096), nullptr));
    if (reply == nullptr || reply->format != 32) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

std::vector<XServerPerson::Window> XServerPerson::Stacking() {
    return RootProperty(Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
}

bool XServerPerson::WindowManagerRoundTrip(int guardMs) {
    if (!error_.empty()) return false;
    const std::uint32_t extents = Atom("_NET_FRAME_EXTENTS");
    if (asker_ == 0) {
        asker_ = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, asker_, root_, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
    }
    // Removes the answer of an earlier call. The deletion raises a property event too, which the
    // check for a new value below passes over.
    xcb_delete_property(connection_, asker_, extents);
    xcb_client_message_event_t question{};
    question.response_type = XCB_CLIENT_MESSAGE;
    question.format = 32;
    question.window = asker_;
    question.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
    // The window manager holds the substructure redirect on the root window, so an event sent with
    // this mask reaches it.
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&question));
    xcb_flush(connection_);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
    for (;;) {
        // Empties xcb's own queue before polling: an event already read from the socket would not
        // wake poll.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            // The top bit of the type marks events sent by a client and is masked off.
            const bool answer = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                                notify->window == asker_ && notify->atom == extents &&
                                notify->state == XCB_PROPERTY_NEW_VALUE;
            std::free(event);
            if (answer) return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection_) != 0) return false;
        // Other traffic may wake poll early, so the loop goes round with the time that is left.
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(left.count()));
    }
}

// Translates the window's point (0, 0) into root coordinates; a window that no longer exists gives
// no reply and so nullopt.
std::optional<QPoint> XServerPerson::Origin(Window window) {
    if (connection_ == nullptr || xcb_connection_has_error(connection_) != 0) return std::nullopt;
    Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (reply == nullptr) return std::nullopt;
    return QPoint(reply->dst_x, reply->dst_y);
}

std::optional<QRgb> XServerPerson::ScreenPixel(QPoint screen) {
    if (connection_ == nullptr || xcb_connection_has_error(connection_) != 0) return std::nullopt;
    Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_,
                      static_cast<std::int16_t>(screen.x()), static_cast<std::int16_t>(screen.y()),
                      1, 1, ~std::uint32_t{0}),
        nullptr));
    // A true-colour screen of 24 or 32 bits keeps a pixel in four bytes, blue first.
    if (reply == nullptr || reply->depth < 24 || xcb_get_image_data_length(reply.get()) < 4)
        return std::nullopt;
    const std::uint8_t* bgr = xcb_get_image_data(reply.get());
    return qRgb(bgr[2], bgr[1], bgr[0]);
}

XServerPerson::Window XServerPerson::ActiveWindow() {
    const std::vector<std::uint32_t> active =
        RootProperty(Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return active.empty() ? 0 : active.front();
}

}  // namespace xperson
