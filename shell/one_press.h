#pragma once

#include <QObject>

#include <memory>

// One press, one action. Every action the user starts that writes a file or sends a request (a
// save, "QR-Code erstellen", "Anmelden", "Erneut versuchen", ...) begins with a Press of its
// owner (the C++ object of its dialog or screen) and its name, and hands it to BusyTask:
//
//   void AddEntryPopup::save_entry() {
//       const Press press = Press::begin(this, "save_entry");
//       if (!press)
//           return; // an earlier press of this action has not ended: this one does nothing
//       ...
//       BusyTask::run(press, work, [this, press](const Outcome& outcome) {
//           ...
//           press.lastsWhileOwnerLives(); // the save closes the dialog
//           emit saved();
//       });
//   }
//
// A press ends when
// - no copy of it is left (BusyTask::run keeps one until its `done` has run), and
// - its owner is gone, when the action closes the owner's dialog (lastsWhileOwnerLives), since a
//   closing dialog still takes clicks.
// Until then, Press::begin of the same owner and name returns an empty Press. It does so too for
// the user's gesture (UserInput) that follows the one that began the action within a double
// click's time (the second click of a double click, a click right after Enter) and for a key's
// repeats: they belong to the first press, however quick its work was.
class Press {
public:
    Press() = default;

    // The press of `action` of `owner`, or an empty Press while an earlier one has not ended.
    static Press begin(QObject* owner, const char* action);
    // Whether a press of `action` of `owner` has not ended yet.
    static bool isPressed(QObject* owner, const char* action);

    explicit operator bool() const { return static_cast<bool>(m_state); }
    QObject* owner() const;
    // The action has closed (or is closing) the owner's dialog: the press lasts until the owner
    // is destroyed.
    void lastsWhileOwnerLives() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
