/*
 * Defines the lines an input script can hold, as a table that pairs each event's name with a
 * reader and a delivery. The reader turns the remaining words into fields of a ScriptAction and
 * throws BadLine on bad input. Later the delivery schedules one or more parts through EventParts,
 * and these pass the stored fields to the engine's input, tracker, location service, application
 * or components. Readers and parts share nothing but the action, so a part must use the same
 * fields its reader filled.
 */
#include "cli/script_events.h"

#include <fmt/format.h>

#include "cli/component_events.h"
#include "cli/input_script.h"
#include "cli/script_player.h"
#include "cli/script_words.h"
#include "cli/snapshots.h"
#include "platform/ar/ar_tracker.h"
#include "platform/content/content_errors.h"
#include "platform/device/application.h"
#include "platform/device/location_service.h"
#include "platform/input/input.h"
#include "platform/loop/engine.h"

namespace arl::cli {

namespace {

// How the words after an event's name are read.

void readNothing(Words&, ScriptAction&) {}

// Keeps the point as written, in pixels or as an object path; ScriptPlayer::resolve turns it into
// pixels only when a part runs.
void readPlace(Words& w, ScriptAction& a) { a.at = w.point(); }

// The mouse button a pointer line names last: primary when it names none.
MouseButton buttonWord(Words& w) {
    if (w.accept("secondary")) return MouseButton::Secondary;
    if (w.accept("middle")) return MouseButton::Middle;
    // The result is ignored because the word is optional: "primary" and no word at all both give
    // the primary button.
    w.accept("primary");
    return MouseButton::Primary;
}

void readPlaceAndButton(Words& w, ScriptAction& a) {
    a.at = w.point();
    a.button = buttonWord(w);
}

// Reads `P to Q over SECONDS [BUTTON]`. Both keywords are required, and the button comes last, as
// it does for a click. The same button is pressed at the start and released at the end.
void readDrag(Words& w, ScriptAction& a) {
    a.at = w.point();
    if (!w.accept("to")) throw BadLine("expected 'to' in a drag");
    a.to = w.point();
    if (!w.accept("over")) throw BadLine("expected 'over' in a drag");
    a.duration = w.seconds("the drag's duration");
    a.button = buttonWord(w);
}

// The offset is stored in `vector`, not in `at`, because it is relative: the delivery adds it to
// wherever the pointer is by then.
void readMouseMove(Words& w, ScriptAction& a) {
    a.vector.x = static_cast<float>(w.number("dx in pixels", kMaxPixels));
    a.vector.y = static_cast<float>(w.number("dy in pixels", kMaxPixels));
}

// The finger's number comes before the place. It is stored with the action so that separate begin,
// move and end lines can refer to the same touch.
void readFingerAndPlace(Words& w, ScriptAction& a) {
    a.finger = w.finger();
    a.at = w.point();
}

std::vector<std::string_view> keyNames() {
    std::vector<std::string_view> names;
    // Counting starts at 1, so the key with value 0 is never offered as a suggestion.
    for (int i = 1; i < kKeyCount; ++i) names.push_back(keyName(static_cast<Key>(i)));
    return names;
}

void readKey(Words& w, ScriptAction& a) {
    const std::string_view name = w.next("a key name");
    const auto key = keyFromName(name);
    // The list of names is built only for the error message; keyFromName alone decides which names
    // are accepted.
    if (!key) throw BadLine(fmt::format("unknown key '{}'{}", name, didYouMean(name, keyNames())));
    a.key = *key;
}

// All three numbers are required, in the order x, y, z, and each has the same limit.
void readAcceleration(Words& w, ScriptAction& a) {
    for (int i = 0; i < 3; ++i)
        a.vector[i] = static_cast<float>(w.number("x, y and z in g", kMaxAcceleration));
}

// The name takes the whole rest of the line, so it may hold spaces and no further word can follow
// it.
void readTargetName(Words& w, ScriptAction& a) { a.name = w.rest("a target name"); }
void readButtonName(Words& w, ScriptAction& a) { a.name = w.rest("a virtual button name"); }

// Used only for suggestions. locationStatusFromName decides what is accepted, so a status added
// there must be added here too before it can be suggested.
const std::vector<std::string_view> kLocationStatuses = {"stopped", "initializing", "running",
                                                         "failed"};

void readLocationStatus(Words& w, ScriptAction& a) {
    const std::string_view name = w.next("a location status");
    const auto status = locationStatusFromName(name);
    if (!status)
        throw BadLine(fmt::format("unknown location status '{}'{}", name,
                                  didYouMean(name, kLocationStatuses)));
    a.locationStatus = *status;
}

// `location fix LAT LON [ALT [ACCURACY [TIMESTAMP]]]`: what is left out reads as 0.
void readLocationFix(Words& w, ScriptAction& a) {
    LocationFix& fix = a.fix;
    fix.latitude = static_cast<float>(w.number("a latitude in degrees", 90.0));
    fix.longitude = static_cast<float>(w.number("a longitude in degrees", 180.0));
    // The optional numbers go by position, so an accuracy can be given only after an altitude.
    // `location fix 48.2 16.4 200 5` sets altitude 200 and accuracy 5, and leaves the time stamp
    // as it was.
    if (!w.empty())
        fix.altitude = static_cast<float>(w.number("an altitude in metres", kMaxMetres));
    if (!w.empty()) {
        fix.horizontalAccuracy =
            static_cast<float>(w.number("a horizontal accuracy in metres", kMaxMetres));
        // The limit passed to number() does not settle the sign, so negative values are refused
        // here.
        if (fix.horizontalAccuracy < 0.0f) throw BadLine("a horizontal accuracy is not negative");
    }
    if (!w.empty()) {
        // Not cast to float like the other fields: around 1.7e9 seconds neighbouring floats are
        // 128 apart, which would blur the time stamp.
        fix.timestamp = w.number("a time stamp in seconds since 1970", kMaxTimestamp);
        if (fix.timestamp < 0.0) throw BadLine("a time stamp is not negative");
    }
}

// `screen W H`: whole pixels, each side from 1 to kMaxScreenSide.
void readScreen(Words& w, ScriptAction& a) {
    for (int i = 0; i < 2; ++i) {
        const double side =
            w.number(i == 0 ? "a width in pixels" : "a height in pixels", kMaxScreenSide);
        // Casting to int drops the fraction, so 1080.5 becomes 1080, differs from the original and
        // is refused. The limit given to number() is applied before the cast.
        if (side < 1.0 || side != static_cast<double>(static_cast<int>(side)))
            throw BadLine(fmt::format("a screen side is a whole number of pixels from 1 to {}",
                                      kMaxScreenSide));
        a.vector[i] = static_cast<float>(side);
    }
}

// `PATH:Class`, a component: PATH may hold spaces.
void readComponent(Words& w, ScriptAction& a) {
    a.name = std::string(w.restAsWritten("a component, PATH:Class"));
    // Only the whole component can be switched, so a target that also names a field,
    // PATH:Class.field, is refused.
    if (!ComponentTarget::read(a.name).field.empty())
        throw BadLine(fmt::format("expected PATH:Class, found '{}'", a.name));
}

// `PATH:Class.field VALUE`, the value as a content file writes it.
void readFieldAndValue(Words& w, ScriptAction& a) {
    const std::string_view text = w.restAsWritten("a field, PATH:Class.field, and its value");
    // Splits the line into target and value: the value goes into `a.value`, and the name is put
    // together again from its three pieces so that it holds the target alone.
    const ComponentTarget target = ComponentTarget::readWithValue(text, a.value);
    a.name = fmt::format("{}:{}.{}", target.path, target.component, target.field);
}

// How events reach the engine.

using Parts = EventParts;
using Reach = const EventReach;

// Shared by "down" and "click". The button comes from the action, while the place arrives already
// resolved to pixels.
void pointerDown(Reach& r, glm::vec2 at) { r.input.pointerDown(at, r.action.button); }
void pointerUp(Reach& r, glm::vec2 at) { r.input.pointerUp(at, r.action.button); }

// One touch of finger 0 at the action's place, `after` frames after the event is due:
// down in one frame, up in the next.
void tap(Parts& p, std::uint64_t after) {
    // Begin and end each look up the place for themselves, so on a moving object the touch can end
    // at other pixels than it began.
    p.atPlace(after, [](Reach& r, glm::vec2 at) { r.input.touchBegin(0, at); });
    p.atPlace(after + 1, [](Reach& r, glm::vec2 at) { r.input.touchEnd(0, at); });
}

// A line that finds or loses a target, or presses or releases a button, on the scripted
// tracking source; skipped when a camera took that source's place.
std::string tracking(Reach& r, void (*act)(ScriptedTrackingSource&, const std::string& name)) {
    // The cast gives null when the tracker runs on another kind of source. The returned text then
    // becomes the reason the event is skipped, while "" reports it as having taken effect.
    auto* scripted = dynamic_cast<ScriptedTrackingSource*>(&r.engine.tracker().source());
    if (!scripted) return "the camera finds the targets and their buttons (--camera)";
    act(*scripted, r.action.name);
    return "";
}

// The touch message uses only {0}, so it offers no suggestion; the location message uses both.
constexpr std::string_view kTouchPhase = "unknown touch phase '{0}'";
constexpr std::string_view kLocationEvent = "unknown location event '{0}'{1}";

// Each row gives name, reader, delivery, what the event names, message for an unknown second word,
// and check; omitted trailing entries keep their defaults. A row with a check therefore writes
// `{}` for the message. The lambdas must not capture anything, since the members are plain
// function pointers; whatever a part needs has to come through `r`. Rows of one verb stay next to
// each other.
const ScriptEvent kEvents[] = {
    {"down", readPlaceAndButton, [](Parts& p) { p.atPlace(0, pointerDown); }},
    {"move", readPlace,
     [](Parts& p) { p.atPlace(0, [](Reach& r, glm::vec2 at) { r.input.pointerMove(at); }); }},
    {"up", readPlaceAndButton, [](Parts& p) { p.atPlace(0, pointerUp); }},
    {"click", readPlaceAndButton,
     [](Parts& p) {
         // Press and release fall in separate frames: a click due in frame 10 goes down before
         // frame 10 and up before frame 11. The place is looked up anew for each.
         p.atPlace(0, pointerDown);
         p.atPlace(1, pointerUp);
     }},
    {"drag", readDrag, [](Parts& p) { p.drag(); }},
    {"mouse-move", readMouseMove,
     [](Parts& p) {
         // Uses at() and not atPlace(), because there is no place to look up. The pointer's
         // position is read when the part runs: from (100, 200), an offset of 15 and -5 leads to
         // (115, 195).
         p.at(0, [](Reach& r) {
             const glm::vec2 delta{r.action.vector.x, r.action.vector.y};
             r.input.pointerMove(r.engine.input().pointerPosition() + delta);
         });
     }},
    {"touch begin", readFingerAndPlace,
     [](Parts& p) {
         p.atPlace(0, [](Reach& r, glm::vec2 at) { r.input.touchBegin(r.action.finger, at); });
     },
     EventNames::Nothing, kTouchPhase},
    {"touch move", readFingerAndPlace,
     [](Parts& p) {
         p.atPlace(0, [](Reach& r, glm::vec2 at) { r.input.touchMove(r.action.finger, at); });
     },
     EventNames::Nothing, kTouchPhase},
    {"touch end", readFingerAndPlace,
     [](Parts& p) {
         p.atPlace(0, [](Reach& r, glm::vec2 at) { r.input.touchEnd(r.action.finger, at); });
     },
     EventNames::Nothing, kTouchPhase},
    {"tap", readPlace, [](Parts& p) { tap(p, 0); }},
    {"double-tap", readPlace,
     [](Parts& p) {
         // The first tap takes frames 0 and 1 and the second 2 and 3, so no frame holds both the
         // end of one touch and the start of the next. All four parts belong to one event, which
         // is reported once.
         tap(p, 0);
         tap(p, 2);
     }},
    {"key down", readKey,
     [](Parts& p) { p.at(0, [](Reach& r) { r.input.keyDown(r.action.key); }); }},
    {"key up", readKey, [](Parts& p) { p.at(0, [](Reach& r) { r.input.keyUp(r.action.key); }); }},
    {"accel", readAcceleration,
     [](Parts& p) { p.at(0, [](Reach& r) { r.input.acceleration(r.action.vector); }); }},
    {"target found", readTargetName,
     [](Parts& p) {
         // Scheduled as an attempt because the tracking source may not be the scripted one, and
         // then the event has to be reported as skipped.
         p.attempt(0, [](Reach& r) {
             return tracking(
                 r, [](ScriptedTrackingSource& s, const std::string& name) { s.findTarget(name); });
         });
     },
     EventNames::ImageTarget},
    {"target lost", readTargetName,
     [](Parts& p) {
         p.attempt(0, [](Reach& r) {
             return tracking(
                 r, [](ScriptedTrackingSource& s, const std::string& name) { s.loseTarget(name); });
         });
     },
     EventNames::ImageTarget},
    {"button pressed", readButtonName,
     [](Parts& p) {
         p.attempt(0, [](Reach& r) {
             return tracking(r, [](ScriptedTrackingSource& s, const std::string& name) {
                 s.pressButton(name);
             });
         });
     },
     EventNames::VirtualButton},
    {"button released", readButtonName,
     [](Parts& p) {
         p.attempt(0, [](Reach& r) {
             return tracking(r, [](ScriptedTrackingSource& s, const std::string& name) {
                 s.releaseButton(name);
             });
         });
     },
     EventNames::VirtualButton},
    {"screen", readScreen,
     [](Parts& p) {
         p.at(0, [](Reach& r) {
             // The casts lose no fraction, as readScreen accepts whole numbers only.
             r.engine.application().resizeScreen(static_cast<int>(r.action.vector.x),
                                                 static_cast<int>(r.action.vector.y));
         });
     }},
    {"pause", readNothing, [](Parts& p) { p.at(0, [](Reach& r) { r.input.pause(); }); }},
    {"resume", readNothing, [](Parts& p) { p.at(0, [](Reach& r) { r.input.resume(); }); }},
    {"quit", readNothing, [](Parts& p) { p.at(0, [](Reach& r) { r.input.quit(); }); }},
    {"location enable", readNothing,
     [](Parts& p) { p.at(0, [](Reach& r) { r.engine.location().setEnabledByUser(true); }); },
     EventNames::Nothing, kLocationEvent},
    {"location disable", readNothing,
     [](Parts& p) { p.at(0, [](Reach& r) { r.engine.location().setEnabledByUser(false); }); },
     EventNames::Nothing, kLocationEvent},
    {"location status", readLocationStatus,
     [](Parts& p) {
         p.at(0, [](Reach& r) { r.engine.location().setStatus(r.action.locationStatus); });
     },
     EventNames::Nothing, kLocationEvent},
    {"location fix", readLocationFix,
     [](Parts& p) { p.at(0, [](Reach& r) { r.engine.location().setFix(r.action.fix); }); },
     EventNames::Nothing, kLocationEvent},
    {"enable",
     readComponent,
     [](Parts& p) {
         // The text switchComponent returns goes straight to the player: empty means the event
         // took effect, anything else is the reason for skipping it. checkSwitchable can refuse a
         // line earlier, while the script is read.
         p.attempt(0, [](Reach& r) { return switchComponent(r.engine, r.action, true); });
     },
     EventNames::Component,
     {},
     checkSwitchable},
    {"disable",
     readComponent,
     [](Parts& p) {
         p.attempt(0, [](Reach& r) { return switchComponent(r.engine, r.action, false); });
     },
     EventNames::Component,
     {},
     checkSwitchable},
    {"set",
     readFieldAndValue,
     [](Parts& p) { p.attempt(0, [](Reach& r) { return setComponentField(r.engine, r.action); }); },
     EventNames::Component,
     {},
     checkFieldValue},
};

}  // namespace

// The span refers to a table with static storage, so it and pointers to its rows stay valid while
// the program runs.
std::span<const ScriptEvent> scriptEvents() { return kEvents; }

}  // namespace arl::cli
