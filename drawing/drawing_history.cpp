// The history of commands: what each command changed, recorded as it changes it, so that UNDO
// gives the drawing back as it was and REDO makes the change again.

#include <algorithm>
#include <utility>

#include "drawing/drawing_database.h"
#include "drawing/object_state.h"

namespace fennimar {

// Starts a fresh recording; one still open is dropped without its changes being taken back. The
// counters are copied here because takeBack needs their values from before the first change.
void DrawingDatabase::beginCommand(std::string name) {
    recording_ = Recording{};
    recording_->step.name = std::move(name);
    recording_->step.before = counters();
}

// Turns the recording into the newest step. A command that recorded no change leaves the revision
// and the undone steps as they were, so redo still works after it.
void DrawingDatabase::endCommand() {
    if (!recording_) {
        return;
    }
    Recording recording = std::move(*recording_);
    recording_.reset();
    if (recording.step.changes.empty()) {
        return;
    }
    // Without an exact record this command cannot be undone, and the older steps no longer fit the
    // drawing it leaves, so all of them go.
    if (!recording.exact) {
        clearHistory();
        revision_ = ++lastRevision_;
        return;
    }
    Step& step = recording.step;
    step.changes.shrink_to_fit();
    step.after = counters();
    step.revisionBefore = revision_;
    // Undo sets revision_ back but not lastRevision_. From revision 4 a command gives 5, undo
    // returns to 4 and the next command gives 6, so the number 5 is not reused for a different
    // drawing.
    step.revisionAfter = ++lastRevision_;
    revision_ = step.revisionAfter;
    // A new step replaces whatever was undone: with 5 steps and applied_ at 3, the last 2 are
    // erased and this one becomes the fourth.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(applied_), steps_.end());
    steps_.push_back(std::move(step));
    applied_ = steps_.size();
    // All steps are applied at this point, so trimming takes the oldest ones; a limit of 0 drops
    // even the step just added.
    setHistoryLimit(historyLimit_);
}

bool DrawingDatabase::abandonCommand() {
    if (!recording_) {
        return false;
    }
    Recording recording = std::move(*recording_);
    recording_.reset();
    if (recording.step.changes.empty()) {
        return false;
    }
    recording.step.revisionBefore = revision_;
    takeBack(recording.step);
    // takeBack skips a changed object that has no copy, so the result may match no earlier
    // revision and gets a new number.
    if (!recording.exact) {
        clearHistory();
        revision_ = ++lastRevision_;
    }
    return true;
}

// Undo and redo replace objects' states, so nothing may be open meanwhile. A recording that is
// still empty does not block them, which lets a command call them itself.
bool DrawingDatabase::canMoveInHistory() const {
    return open_.empty() && (!recording_ || recording_->step.changes.empty());
}

std::size_t DrawingDatabase::undo(std::size_t steps) {
    if (!canMoveInHistory()) {
        return 0;
    }
    std::size_t undone = 0;
    while (undone < steps && applied_ > 0) {
        --applied_;
        takeBack(steps_[applied_]);
        ++undone;
    }
    if (undone > 0) {
        // The group's size is kept on its oldest step, the one redo meets first. After undo(3) on
        // 5 steps, applied_ is 2 and steps_[2] holds 3, so one redo makes all three again.
        steps_[applied_].undoneWith = undone;
    }
    return undone;
}

std::size_t DrawingDatabase::redo() {
    if (!canMoveInHistory() || applied_ == steps_.size()) {
        return 0;
    }
    // The mark can exceed what is left, since setHistoryLimit may have removed undone steps from
    // the end; a step without a mark is redone alone.
    const std::size_t group = std::clamp<std::size_t>(steps_[applied_].undoneWith, 1, redoSteps());
    for (std::size_t made = 0; made < group; ++made) {
        steps_[applied_].undoneWith = 0;
        makeAgain(steps_[applied_]);
        ++applied_;
    }
    return group;
}

// Undone steps go before applied ones. When the oldest applied step goes, applied_ drops with it,
// so it still marks the border between applied and undone.
void DrawingDatabase::setHistoryLimit(std::size_t steps) {
    historyLimit_ = steps;
    while (steps_.size() > historyLimit_) {
        if (applied_ < steps_.size()) {
            steps_.pop_back();  // the latest undone step: the redo that would come last
        } else {
            steps_.erase(steps_.begin());
            --applied_;
        }
    }
}

void DrawingDatabase::clearHistory() {
    steps_.clear();
    applied_ = 0;
}

DrawingDatabase::Counters DrawingDatabase::counters() const {
    return {nextHandle_, highestHandle_, layerTable_};
}

void DrawingDatabase::restoreCounters(const Counters& counters) {
    nextHandle_ = counters.nextHandle;
    highestHandle_ = counters.highestHandle;
    layerTable_ = counters.layerTable;
}

// ---- Recording ---------------------------------------------------------------------------

void DrawingDatabase::changedOutsideCommand() {
    revision_ = ++lastRevision_;
    if (!steps_.empty()) {
        clearHistory();
    }
}

void DrawingDatabase::noteRootChange() {
    if (recording_) {
        recording_->exact = false;
    } else {
        changedOutsideCommand();
    }
}

// Must run before the object is altered, as it copies the present state. Only the first call for
// an object in a command copies it, which is the state undo has to return to.
void DrawingDatabase::noteChanging(const AcDbObject& object) {
    if (!recording_) {
        changedOutsideCommand();
        return;
    }
    const std::uint64_t serial = object.id_.serial();
    if (recording_->recorded.contains(serial)) {
        return;
    }
    std::unique_ptr<AcDbObject> before = ObjectState::copyOf(object);
    if (before == nullptr) {
        recording_->exact = false;
    }
    recording_->recorded.emplace(serial, recording_->step.changes.size());
    recording_->step.changes.push_back({ChangeKind::changed, object.id_, std::move(before)});
}

void DrawingDatabase::noteBound(AcDbObjectId id) {
    if (!recording_) {
        changedOutsideCommand();
        return;
    }
    recording_->step.changes.push_back({ChangeKind::bound, id, nullptr});
}

void DrawingDatabase::notePlaced(AcDbObjectId id) {
    if (!recording_) {
        changedOutsideCommand();
        return;
    }
    // A new object needs no state of before: taking the step back takes the object away.
    std::vector<Change>& changes = recording_->step.changes;
    // Entering the new object here keeps a later noteChanging in the same command from copying it.
    recording_->recorded.emplace(id.serial(), changes.size());
    if (!changes.empty() && changes.back().kind == ChangeKind::bound && changes.back().id == id) {
        changes.back().kind = ChangeKind::added;  // its handle was bound for it just now
    } else {
        changes.push_back({ChangeKind::placed, id, nullptr});
    }
}

// ---- Taking back and making again --------------------------------------------------------

void DrawingDatabase::takeBack(Step& step) {
    // Backwards, so that each change is taken back from the state it left behind.
    for (std::size_t k = step.changes.size(); k > 0; --k) {
        Change& change = step.changes[k - 1];
        switch (change.kind) {
            case ChangeKind::bound:
                // Serials count from 1 and slots_ from 0. The slot keeps its handle, from which
                // makeAgain enters it again.
                serialByHandle_.erase(slots_[change.id.serial() - 1].handle.value());
                break;
            case ChangeKind::placed:
                detach(change);
                break;
            case ChangeKind::added:
                detach(change);
                serialByHandle_.erase(slots_[change.id.serial() - 1].handle.value());
                break;
            case ChangeKind::changed:
                exchangeState(change);
                break;
        }
    }
    restoreCounters(step.before);
    revision_ = step.revisionBefore;
}

void DrawingDatabase::makeAgain(Step& step) {
    for (Change& change : step.changes) {
        switch (change.kind) {
            case ChangeKind::bound:
                serialByHandle_.emplace(slots_[change.id.serial() - 1].handle.value(),
                                        change.id.serial());
                break;
            case ChangeKind::placed:
                attach(change);
                break;
            case ChangeKind::added:
                serialByHandle_.emplace(slots_[change.id.serial() - 1].handle.value(),
                                        change.id.serial());
                attach(change);
                break;
            case ChangeKind::changed:
                exchangeState(change);
                break;
        }
    }
    restoreCounters(step.after);
    revision_ = step.revisionAfter;
}

void DrawingDatabase::detach(Change& change) {
    Slot& slot = slots_[change.id.serial() - 1];
    if (slot.object == nullptr) {
        return;
    }
    // Both removals need the object still in its slot or the slot's sequence, so they come before
    // the object moves into the change, which owns it until attach.
    unlistFromOwner(*slot.object);
    lastEntityCandidates_.erase(slot.sequence);
    // The step's objects are the last created; they leave in the reverse order.
    if (!creationOrder_.empty() && creationOrder_.back() == change.id) {
        creationOrder_.pop_back();
    } else {
        std::erase(creationOrder_, change.id);
    }
    change.other = std::move(slot.object);
}

void DrawingDatabase::attach(Change& change) {
    Slot& slot = slots_[change.id.serial() - 1];
    if (change.other == nullptr) {
        return;
    }
    slot.object = std::move(change.other);
    // The size before the push is the index the object gets in creationOrder_.
    slot.sequence = creationOrder_.size();
    creationOrder_.push_back(change.id);
    listInOwner(*slot.object);
    updateLastEntityCandidate(*slot.object);
}

// Swaps the live state with the kept one, so the same change serves undo and redo in turn.
void DrawingDatabase::exchangeState(Change& change) {
    AcDbObject* const live = objectOf(change.id);
    if (live == nullptr || change.other == nullptr) {
        return;
    }
    const bool relist = live->owner_ != change.other->owner_;
    if (relist) {
        // The object must leave its old owner's list while owner_ still names that owner, and join
        // the new one's after the exchange.
        unlistFromOwner(*live);
    }
    ObjectState::exchange(*live, *change.other);
    if (relist) {
        listInOwner(*live);
    }
    updateLastEntityCandidate(*live);
}

}  // namespace fennimar
