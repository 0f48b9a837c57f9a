#include "ClipboardManager.h"

#include "Platform.h"
#include "WindowDisplay.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace clipboardmanager {

namespace {

// The few calls of the xcb library, taken from it when it is loaded.
struct Xcb {
#define VELTRANO_XCB_CALLS(X)                                                                                 \
    X(xcb_connection_has_error) X(xcb_disconnect) X(xcb_get_setup) X(xcb_setup_roots_iterator)               \
    X(xcb_screen_next) X(xcb_generate_id) X(xcb_intern_atom) X(xcb_get_selection_owner) X(xcb_create_window)  \
    X(xcb_change_property) X(xcb_delete_property) X(xcb_set_selection_owner) X(xcb_convert_selection)         \
    X(xcb_send_event) X(xcb_get_property) X(xcb_get_property_value) X(xcb_get_property_value_length)         \
    X(xcb_flush) X(xcb_poll_for_event) X(xcb_poll_for_reply) X(xcb_get_file_descriptor)
#define VELTRANO_XCB_MEMBER(name) decltype(&::name) name = nullptr;
    VELTRANO_XCB_CALLS(VELTRANO_XCB_MEMBER)
#undef VELTRANO_XCB_MEMBER

    void* library = nullptr;

    // Loads the library; false when it is not there.
    bool Load()
    {
        library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
        if (!library)
            return false;
        bool all = true;
#define VELTRANO_XCB_TAKE(name)                                                     \
    name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name));            \
    all = all && name != nullptr;
        VELTRANO_XCB_CALLS(VELTRANO_XCB_TAKE)
#undef VELTRANO_XCB_TAKE
        return all;
    }
    ~Xcb()
    {
        if (library)
            ::dlclose(library);
    }
#undef VELTRANO_XCB_CALLS
};

using Clock = std::chrono::steady_clock;

constexpr xcb_atom_t NoAtom = XCB_ATOM_NONE;
constexpr xcb_window_t NoWindow = XCB_WINDOW_NONE;

// The atoms of the exchange, by name.
enum AtomIndex {
    ClipboardAtom,
    SaveTargetsAtom,
    TargetsAtom,
    MultipleAtom,
    TimestampAtom,
    AtomPairAtom,
    Utf8StringAtom,
    TextAtom,
    PlainUtf8Atom,
    PlainAtom,
    RegisteredAtom,
    IncrAtom,
    PropertyAtom,  // the property in which the manager answers on our window
    AtomCount
};
const char* const AtomNames[AtomCount] = {
    "CLIPBOARD",   "SAVE_TARGETS", "TARGETS",    "MULTIPLE",  "TIMESTAMP", "ATOM_PAIR", "UTF8_STRING",
    "TEXT",        "text/plain;charset=utf-8",   "text/plain", platform::ZentravixMimeType, "INCR", "VELTRANO_CLIPBOARD",
};

class Exchange {
public:
    // Every wait of the exchange ends by the deadline.
    Exchange(const Xcb& x, xcb_connection_t* c, Clock::time_point deadline) : x_(x), c_(c), deadline_(deadline) {}
    ~Exchange()
    {
        for (xcb_generic_event_t* event : events_)
            std::free(event);
    }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    // The atom of a name; NoAtom when the server has none
    // (onlyIfExists) or does not answer.
    xcb_atom_t Atom(const char* name, bool onlyIfExists)
    {
        auto* reply = Reply<xcb_intern_atom_reply_t>(
            x_.xcb_intern_atom(c_, onlyIfExists, static_cast<std::uint16_t>(std::strlen(name)), name).sequence,
            deadline_);
        const xcb_atom_t atom = reply ? reply->atom : NoAtom;
        std::free(reply);
        return atom;
    }
    // Every atom of the exchange, asked for at once.
    bool AllAtoms()
    {
        xcb_intern_atom_cookie_t cookies[AtomCount];
        for (int i = 0; i < AtomCount; ++i)
            cookies[i] = x_.xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(AtomNames[i])), AtomNames[i]);
        bool all = true;
        for (int i = 0; i < AtomCount; ++i) {
            auto* reply = Reply<xcb_intern_atom_reply_t>(cookies[i].sequence, deadline_);
            atoms_[i] = reply ? reply->atom : NoAtom;
            all = all && atoms_[i] != NoAtom;
            std::free(reply);
        }
        return all;
    }
    xcb_window_t Owner(xcb_atom_t selection)
    {
        auto* reply =
            Reply<xcb_get_selection_owner_reply_t>(x_.xcb_get_selection_owner(c_, selection).sequence, deadline_);
        const xcb_window_t owner = reply ? reply->owner : NoWindow;
        std::free(reply);
        return owner;
    }

    // Puts the text on the clipboard, asks the manager to take it and
    // serves until it says it did, or until the deadline.
    Outcome HandOver(xcb_window_t root, const std::string& text, bool plainText, Clock::time_point deadline)
    {
        window_ = x_.xcb_generate_id(c_);
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        x_.xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                             XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        // The server's time, for the selection: that of a change of a
        // property of the window.
        x_.xcb_change_property(c_, XCB_PROP_MODE_APPEND, window_, atoms_[PropertyAtom], XCB_ATOM_STRING, 8, 0, "");
        x_.xcb_flush(c_);
        while (time_ == XCB_CURRENT_TIME) {
            xcb_generic_event_t* event = Next(deadline);
            if (!event)
                return Outcome::NotKept;
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (notify->window == window_)
                    time_ = notify->time;
            }
            std::free(event);
        }
        Offer(text, plainText, deadline);
        x_.xcb_set_selection_owner(c_, window_, atoms_[ClipboardAtom], time_);
        if (Owner(atoms_[ClipboardAtom]) != window_)
            return Outcome::NotKept;
        x_.xcb_delete_property(c_, window_, atoms_[PropertyAtom]);
        x_.xcb_convert_selection(c_, window_, manager_, atoms_[SaveTargetsAtom], atoms_[PropertyAtom], time_);
        x_.xcb_flush(c_);
        for (;;) {
            xcb_generic_event_t* event = Next(deadline);
            if (!event)
                return Outcome::NotKept;
            const int type = event->response_type & 0x7f;
            if (type == XCB_SELECTION_REQUEST) {
                Serve(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
            } else if (type == XCB_SELECTION_NOTIFY) {
                const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
                if (notify->requestor == window_ && notify->selection == manager_) {
                    const bool kept = notify->property != NoAtom;
                    std::free(event);
                    return kept ? Outcome::Kept : Outcome::NotKept;
                }
            }
            // A selection clear (the manager or another program took the
            // clipboard) ends nothing: the manager's answer is awaited.
            std::free(event);
        }
    }

    xcb_atom_t manager_ = NoAtom;
    // A wait ended without what it waited for: a request to end came, or
    // its deadline passed.
    bool endRequested_ = false;
    bool timedOut_ = false;

private:
    struct Format {
        xcb_atom_t target;
        xcb_atom_t type;
        std::string bytes;
        std::uint8_t format = 8;  // bits of an item
    };

    // The formats served and their bytes: the text as plain text, or in the
    // registered format beside the formats that are on the clipboard now
    // (the registered format is added to the clipboard, not put in its
    // place).
    void Offer(const std::string& text, bool plainText, Clock::time_point deadline)
    {
        if (plainText) {
            for (AtomIndex name : {Utf8StringAtom, PlainUtf8Atom, PlainAtom})
                formats_.push_back({atoms_[name], atoms_[name], text});
            // A text of plain ASCII is the same bytes in Latin-1.
            const bool ascii = std::all_of(text.begin(), text.end(),
                                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
            if (ascii) {
                formats_.push_back({XCB_ATOM_STRING, XCB_ATOM_STRING, text});
                formats_.push_back({atoms_[TextAtom], XCB_ATOM_STRING, text});
            }
            return;
        }
        // A slow owner takes at most a second of the time for the manager.
        const Clock::time_point copied = std::min(deadline, Clock::now() + std::chrono::seconds(1));
        if (Owner(atoms_[ClipboardAtom]) != NoWindow) {
            Format targets;
            if (Take(atoms_[TargetsAtom], targets, copied) && targets.type == XCB_ATOM_ATOM && targets.format == 32) {
                std::vector<xcb_atom_t> list(targets.bytes.size() / sizeof(xcb_atom_t));
                std::memcpy(list.data(), targets.bytes.data(), list.size() * sizeof(xcb_atom_t));
                std::sort(list.begin(), list.end());
                list.erase(std::unique(list.begin(), list.end()), list.end());
                for (xcb_atom_t target : list) {
                    if (target == NoAtom || target == atoms_[TargetsAtom] || target == atoms_[MultipleAtom] ||
                        target == atoms_[TimestampAtom] || target == atoms_[SaveTargetsAtom] ||
                        target == atoms_[RegisteredAtom])
                        continue;
                    Format there;
                    if (Take(target, there, copied))
                        formats_.push_back(std::move(there));
                }
            }
        }
        formats_.push_back({atoms_[RegisteredAtom], atoms_[RegisteredAtom], platform::RegisteredFormatBytes(text)});
    }

    // The clipboard's content in the target, from its owner now; false
    // when the owner refused it, sent it in parts or did not answer.
    bool Take(xcb_atom_t target, Format& taken, Clock::time_point deadline)
    {
        x_.xcb_convert_selection(c_, window_, atoms_[ClipboardAtom], target, atoms_[PropertyAtom], time_);
        x_.xcb_flush(c_);
        for (;;) {
            xcb_generic_event_t* event = Next(deadline);
            if (!event)
                return false;
            // An error here is the server's refusal of the request (a
            // target that is no atom).
            const bool refused = event->response_type == 0;
            const bool answer = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
            const bool given = answer && reinterpret_cast<xcb_selection_notify_event_t*>(event)->property != NoAtom;
            std::free(event);
            if (refused || (answer && !given))
                return false;
            if (answer)
                break;
        }
        constexpr std::uint32_t MostWords = 16u << 20;  // 64 MB
        auto* reply = Reply<xcb_get_property_reply_t>(
            x_.xcb_get_property(c_, 1, window_, atoms_[PropertyAtom], XCB_ATOM_ANY, 0, MostWords).sequence, deadline);
        const bool whole = reply && reply->type != NoAtom && reply->type != atoms_[IncrAtom] &&
                           reply->bytes_after == 0 &&
                           (reply->format == 8 || reply->format == 16 || reply->format == 32);
        if (whole) {
            taken.target = target;
            taken.type = reply->type;
            taken.format = reply->format;
            taken.bytes.assign(static_cast<const char*>(x_.xcb_get_property_value(reply)),
                               static_cast<std::size_t>(x_.xcb_get_property_value_length(reply)));
        }
        std::free(reply);
        return whole;
    }

    // The next event, waiting at most until the deadline; nullptr then, at
    // a request to end or when the connection broke.
    xcb_generic_event_t* Next(Clock::time_point deadline)
    {
        if (!events_.empty()) {
            xcb_generic_event_t* event = events_.front();
            events_.pop_front();
            return event;
        }
        for (;;) {
            if (xcb_generic_event_t* event = x_.xcb_poll_for_event(c_))
                return event;
            if (!AwaitInput(deadline))
                return nullptr;
        }
    }

    // The reply to the request of that sequence number (sent here), waiting
    // at most until the deadline; nullptr then, at a request to end, when
    // the server refused the request or the connection broke.
    template <class Answer>
    Answer* Reply(unsigned int sequence, Clock::time_point deadline)
    {
        x_.xcb_flush(c_);
        for (bool first = true;; first = false) {
            if (!first && !AwaitInput(deadline))
                return nullptr;
            // What came is read (the reply among it); events meanwhile are
            // kept, in order, for Next.
            while (xcb_generic_event_t* event = x_.xcb_poll_for_event(c_))
                events_.push_back(event);
            void* reply = nullptr;
            xcb_generic_error_t* error = nullptr;
            if (x_.xcb_poll_for_reply(c_, sequence, &reply, &error)) {
                std::free(error);
                return static_cast<Answer*>(reply);
            }
        }
    }

    // Waits until the server sends something, at most until the deadline
    // and in steps of a tenth of a second that ask whether the program was
    // asked to end; false when the wait is over instead (the deadline, a
    // request to end, a broken connection).
    bool AwaitInput(Clock::time_point deadline)
    {
        if (x_.xcb_connection_has_error(c_))
            return false;
        if (windowdisplay::EndRequested()) {
            endRequested_ = true;
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            timedOut_ = true;
            return false;
        }
        pollfd fd{x_.xcb_get_file_descriptor(c_), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(std::min<long long>(left, 100)));
        return true;
    }

    // Writes the target into the requestor's property; false when it is
    // not one this program serves.
    bool Convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property)
    {
        if (target == atoms_[TargetsAtom]) {
            std::vector<xcb_atom_t> list{atoms_[TargetsAtom], atoms_[MultipleAtom], atoms_[TimestampAtom],
                                         atoms_[SaveTargetsAtom]};
            for (const Format& f : formats_)
                list.push_back(f.target);
            x_.xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                                   static_cast<std::uint32_t>(list.size()), list.data());
            return true;
        }
        if (target == atoms_[TimestampAtom]) {
            x_.xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1, &time_);
            return true;
        }
        for (const Format& f : formats_)
            if (f.target == target) {
                x_.xcb_change_property(c_, XCB_PROP_MODE_REPLACE, requestor, property, f.type, f.format,
                                       static_cast<std::uint32_t>(f.bytes.size() / (f.format / 8)), f.bytes.data());
                return true;
            }
        return false;
    }

    // Answers a request for the clipboard's content.
    void Serve(const xcb_selection_request_event_t& request)
    {
        // A requestor of old names no property: the target is used.
        const xcb_atom_t property = request.property != NoAtom ? request.property : request.target;
        bool served = false;
        if (request.selection == atoms_[ClipboardAtom] && request.owner == window_) {
            if (request.target == atoms_[MultipleAtom] && request.property != NoAtom) {
                // Pairs of target and property; a pair not served gets no
                // property.
                auto* pairs = Reply<xcb_get_property_reply_t>(
                    x_.xcb_get_property(c_, 0, request.requestor, property, atoms_[AtomPairAtom], 0, 1024).sequence,
                    deadline_);
                if (pairs && pairs->format == 32) {
                    const int n = x_.xcb_get_property_value_length(pairs) / 4;
                    const auto* values = static_cast<const xcb_atom_t*>(x_.xcb_get_property_value(pairs));
                    std::vector<xcb_atom_t> answer(values, values + n);
                    for (int i = 0; i + 1 < n; i += 2)
                        if (answer[i] == atoms_[MultipleAtom] ||
                            !Convert(request.requestor, answer[i], answer[i + 1]))
                            answer[i + 1] = NoAtom;
                    x_.xcb_change_property(c_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                           atoms_[AtomPairAtom], 32, static_cast<std::uint32_t>(answer.size()),
                                           answer.data());
                    served = true;
                }
                std::free(pairs);
            } else {
                served = Convert(request.requestor, request.target, property);
            }
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = served ? property : NoAtom;
        // The server takes an event of 32 bytes.
        char bytes[32] = {};
        std::memcpy(bytes, &notify, sizeof notify);
        x_.xcb_send_event(c_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, bytes);
        x_.xcb_flush(c_);
    }

    const Xcb& x_;
    xcb_connection_t* c_;
    Clock::time_point deadline_;
    std::deque<xcb_generic_event_t*> events_;  // read while a reply was awaited
    xcb_atom_t atoms_[AtomCount] = {};
    xcb_window_t window_ = NoWindow;
    xcb_timestamp_t time_ = XCB_CURRENT_TIME;
    std::vector<Format> formats_;
};

} // namespace

Outcome HandToClipboardManager(const std::string& text, bool plainText, int timeoutMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return Outcome::NoDisplay;
    Xcb x;
    if (!x.Load())
        return Outcome::NoDisplay;
    // A server that takes the connection and never answers is waited for
    // no longer than the whole exchange.
    int screenNumber = 0;
    xcb_connection_t* c = nullptr;
    switch (windowdisplay::Connect(deadline, &c, screenNumber)) {
    case windowdisplay::Reach::Connected:
        break;
    case windowdisplay::Reach::EndRequested:
        return Outcome::EndRequested;
    case windowdisplay::Reach::NoServer:
    case windowdisplay::Reach::NoAnswer:
        return Outcome::NoDisplay;
    }
    struct Disconnect {
        const Xcb& x;
        xcb_connection_t* c;
        ~Disconnect() { x.xcb_disconnect(c); }
    } disconnect{x, c};
    Exchange exchange(x, c, deadline);
    // A wait that a request to end cut short ends the exchange as such.
    const auto outcome = [&exchange](Outcome reached) {
        return reached != Outcome::Kept && exchange.endRequested_ ? Outcome::EndRequested : reached;
    };
    // No manager: nothing would keep the text. A server that stopped
    // answering told nothing of one.
    exchange.manager_ = exchange.Atom("CLIPBOARD_MANAGER", true);
    if (exchange.manager_ == NoAtom || exchange.Owner(exchange.manager_) == NoWindow)
        return outcome(exchange.timedOut_ ? Outcome::NotKept : Outcome::NoManager);
    xcb_screen_iterator_t screens = x.xcb_setup_roots_iterator(x.xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        x.xcb_screen_next(&screens);
    if (screens.rem <= 0 || !exchange.AllAtoms())
        return outcome(Outcome::NotKept);
    return outcome(exchange.HandOver(screens.data->root, text, plainText, deadline));
}

WindowPlatform PlatformOfTheWindowProgram(int argc, char** argv)
{
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    const std::string chosen = windowdisplay::ReadWindowOptions(argc, argv).platform;
    const std::string platform = chosen.substr(0, chosen.find_first_of(";:"));
    if (platform == "xcb")
        return WindowPlatform::X11;
    if (platform.rfind("wayland", 0) == 0)
        return WindowPlatform::Other;
    // Every other platform (those that show no window, and those of the
    // machine's own devices: linuxfb, eglfs, ...) keeps its clipboard in
    // the process.
    if (!platform.empty())
        return WindowPlatform::OwnClipboard;
    // Chosen by the window library itself: X11 only where no Wayland
    // display is there to be taken instead.
    if (platform.empty() && !variable("DISPLAY").empty() && variable("WAYLAND_DISPLAY").empty() &&
        variable("XDG_SESSION_TYPE") != "wayland")
        return WindowPlatform::X11;
    return WindowPlatform::Other;
}

} // namespace clipboardmanager
