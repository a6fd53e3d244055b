#include "shell/one_press.h"

#include "shell/user_input.h"

#include <QHash>
#include <QPointer>

namespace {

using Key = QPair<QObject*, QByteArray>;

// The presses that have not ended, and the gesture that began each action last, by owner and
// action. User-interface thread only.
class PressGate : public QObject {
public:
    static PressGate* instance() {
        static PressGate* const gate = new PressGate(); // lives as long as the process
        return gate;
    }

    // A new generation number for `key`, or 0 when this press is refused.
    quint64 enter(const Key& key) {
        if (m_open.contains(key) || repeatsTheLastPress(key))
            return 0;
        if (const std::optional<UserInput::Gesture> gesture =
                UserInput::instance()->currentGesture())
            m_lastGesture.insert(key, gesture->id);
        UserInput::instance()->noteAction();
        Entry& entry = m_open[key];
        entry.generation = ++m_lastGeneration;
        // Keyed by address: a later object at the same address must not find these entries.
        connect(key.first, &QObject::destroyed, this, &PressGate::forget, Qt::UniqueConnection);
        return entry.generation;
    }

    bool contains(const Key& key) const { return m_open.contains(key); }

    void holdWhileOwnerLives(const Key& key, quint64 generation) {
        const auto entry = m_open.find(key);
        if (entry != m_open.end() && entry->generation == generation)
            entry->untilOwnerGone = true;
    }

    // The last copy of the press is gone.
    void leave(const Key& key, quint64 generation) {
        const auto entry = m_open.find(key);
        if (entry != m_open.end() && entry->generation == generation && !entry->untilOwnerGone)
            m_open.erase(entry);
    }

private:
    struct Entry {
        quint64 generation = 0;
        bool untilOwnerGone = false;
    };

    // The gesture being handled is the one that began this action last (a key's repeat), or the
    // one right after it, begun within a double click's time (the second click of a double
    // click, a click right after Enter).
    bool repeatsTheLastPress(const Key& key) const {
        const std::optional<UserInput::Gesture> gesture = UserInput::instance()->currentGesture();
        const auto last = m_lastGesture.constFind(key);
        if (!gesture || last == m_lastGesture.cend())
            return false;
        return gesture->id == *last || (gesture->id == *last + 1 && gesture->followsQuickly);
    }

    void forget(QObject* owner) {
        m_open.removeIf([owner](const auto& entry) { return entry.key().first == owner; });
        m_lastGesture.removeIf([owner](const auto& entry) { return entry.key().first == owner; });
    }

    QHash<Key, Entry> m_open;
    QHash<Key, quint64> m_lastGesture;
    quint64 m_lastGeneration = 0;
};

} // namespace

struct Press::State {
    State(Key pressKey, quint64 pressGeneration)
        : key(std::move(pressKey))
        , generation(pressGeneration)
        , owner(key.first) {}
    ~State() {
        if (owner)
            PressGate::instance()->leave(key, generation);
    }
    Q_DISABLE_COPY_MOVE(State)

    Key key;
    quint64 generation;
    QPointer<QObject> owner;
};

Press Press::begin(QObject* owner, const char* action) {
    Press press;
    if (!owner)
        return press;
    Key key(owner, QByteArray(action));
    const quint64 generation = PressGate::instance()->enter(key);
    if (generation != 0)
        press.m_state = std::make_shared<State>(std::move(key), generation);
    return press;
}

bool Press::isPressed(QObject* owner, const char* action) {
    return PressGate::instance()->contains(Key(owner, QByteArray(action)));
}

QObject* Press::owner() const {
    return m_state ? m_state->owner.data() : nullptr;
}

void Press::lastsWhileOwnerLives() const {
    if (m_state && m_state->owner)
        PressGate::instance()->holdWhileOwnerLives(m_state->key, m_state->generation);
}
