// A list a network behaviour shares with its peers, with the permissions of a network variable.
// Changes travel as the operations that made them, in order, and every peer that applies one
// raises OnListChanged for it; a peer that joins later gets the whole list.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/net/network_variable.h"

namespace engine {

// The numeric value travels as one byte, so reordering these changes the format. Read accepts
// nothing above Clear, so Full has to stay last: it only tells listeners that the whole list was
// replaced and is never sent as an operation.
enum class NetworkListEventType : std::uint8_t { Add, Insert, Remove, RemoveAt, Value, Clear, Full };

// Serves both as the event given to listeners and as the record kept for sending. For Remove and
// RemoveAt, Value holds the element that was taken out; PreviousValue is filled in only for a
// Value change. Index is -1 for Clear and Full.
template <class T>
struct NetworkListEvent {
    NetworkListEventType Type = NetworkListEventType::Add;
    int Index = -1;
    T Value{};
    T PreviousValue{};
};

// Local edits go through Apply and remote ones through Read, and both change elements with
// ApplyTo, so an operation has the same effect on each side. Local operations gather in pending_
// until ClearDirty; WriteDelta sends them in order, or the whole list if a full send is due.
// Operations that were read wait in received_ in case PrepareRelay has to pass them on.
template <NetworkValueType T>
class NetworkList final : public NetworkVariableBase {
public:
    explicit NetworkList(NetworkBehaviour* behaviour, std::vector<T> values = {},
                         NetworkVariablePermissions permissions = {})
        : NetworkVariableBase(behaviour, permissions), values_(std::move(values)) {}

    int Count() const { return static_cast<int>(values_.size()); }
    // A bad index throws std::out_of_range; a negative one becomes a huge unsigned number and
    // throws too.
    const T& operator[](int index) const { return values_.at(static_cast<std::size_t>(index)); }
    const std::vector<T>& Values() const { return values_; }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }
    int IndexOf(const T& value) const {
        auto it = std::find(values_.begin(), values_.end(), value);
        return it == values_.end() ? -1 : static_cast<int>(it - values_.begin());
    }

    // Each returns false (changing nothing) when this peer may not write or the index is out of range.
    bool Add(T value) { return Apply({NetworkListEventType::Add, Count(), std::move(value), T{}}); }
    bool Insert(int index, T value) {
        return Apply({NetworkListEventType::Insert, index, std::move(value), T{}});
    }
    bool RemoveAt(int index) { return Apply({NetworkListEventType::RemoveAt, index, T{}, T{}}); }
    // Takes out only the first equal element: removing 5 from 5, 7, 5 leaves 7, 5. Peers are sent
    // the index, not the value, so they do not search again.
    bool Remove(const T& value) {
        const int index = IndexOf(value);
        return index >= 0 && Apply({NetworkListEventType::Remove, index, T{}, T{}});
    }
    // The new value is not compared with the old one, so setting an equal value still marks the
    // list dirty and raises the event.
    bool Set(int index, T value) {
        return Apply({NetworkListEventType::Value, index, std::move(value), T{}});
    }
    bool Clear() { return Apply({NetworkListEventType::Clear, -1, T{}, T{}}); }

    Event<const NetworkListEvent<T>&> OnListChanged;

    void WriteFull(BufferSerializer& writer) const override {
        std::uint8_t kind = kFull;
        writer.SerializeValue(kind);
        WriteNetworkValue(writer, values_);
    }
    // Writes the kind, the count, and then for each operation its type, index and, where HasValue
    // says so, its value. A Clear is its type byte alone. Removed and replaced values are not
    // written, because the reader takes them from its own list.
    void WriteDelta(BufferSerializer& writer) const override {
        if (pendingFull_) {
            WriteFull(writer);
            return;
        }
        std::uint8_t kind = kOperations;
        writer.SerializeValue(kind);
        auto count = static_cast<std::int32_t>(pending_.size());
        writer.SerializeValue(count);
        for (const auto& change : pending_) {
            auto type = static_cast<std::uint8_t>(change.Type);
            writer.SerializeValue(type);
            if (change.Type == NetworkListEventType::Clear) continue;
            std::int32_t index = change.Index;
            writer.SerializeValue(index);
            if (HasValue(change.Type)) WriteNetworkValue(writer, change.Value);
        }
    }
    void Read(std::span<const std::uint8_t> bytes, const NetworkReadLimits& limits,
              bool raiseEvents) override {
        auto reader = BufferSerializer::Reader(bytes);
        std::uint8_t kind = 0;
        reader.SerializeValue(kind);
        if (kind == kFull) {
            std::vector<T> values;
            ReadNetworkValue(reader, values, limits);
            if (reader.Remaining() != 0) BufferSerializer::Fail("Bytes left after a list");
            // Replaces the list only after the whole payload was read and checked for leftover
            // bytes.
            values_ = std::move(values);
            received_.clear();
            receivedFull_ = true;
            if (raiseEvents)
                OnListChanged.Invoke(NetworkListEvent<T>{NetworkListEventType::Full, -1, T{}, T{}});
            return;
        }
        if (kind != kOperations) BufferSerializer::Fail("Unknown list change kind " + std::to_string(kind));
        std::int32_t count = 0;
        reader.SerializeValue(count);
        if (count < 0) BufferSerializer::Fail("Negative list change count");
        // The smallest change is a Clear of one byte, hence the 1. The check stands ahead of the
        // vector below, whose size comes straight from the payload.
        reader.CheckCount(static_cast<std::size_t>(count), 1, "list change");
        std::vector<NetworkListEvent<T>> changes(static_cast<std::size_t>(count));
        // Changes are tried on a copy, which takes the place of values_ only after every check, so
        // a bad change halfway through a batch does not leave the list half updated.
        std::vector<T> after = values_;
        for (auto& change : changes) {
            std::uint8_t type = 0;
            reader.SerializeValue(type);
            if (type > static_cast<std::uint8_t>(NetworkListEventType::Clear)) {
                BufferSerializer::Fail("Unknown list change " + std::to_string(type));
            }
            change.Type = static_cast<NetworkListEventType>(type);
            if (change.Type != NetworkListEventType::Clear) {
                std::int32_t index = 0;
                reader.SerializeValue(index);
                // For an Add this index is only provisional: ApplyTo overwrites it with the size
                // of the list here.
                change.Index = index;
                if (HasValue(change.Type)) ReadNetworkValue(reader, change.Value, limits);
            }
            if (!ApplyTo(after, change)) BufferSerializer::Fail("A list change out of range");
            // Tested after each change, so a batch may not pass the cap midway even if later
            // removals would bring it back under.
            if (after.size() > limits.maxListCount) BufferSerializer::Fail("A list grew over its cap");
        }
        if (reader.Remaining() != 0) BufferSerializer::Fail("Bytes left after list changes");
        values_ = std::move(after);
        received_ = changes;
        receivedFull_ = false;
        if (raiseEvents) {
            // Raised once the whole batch is in place, so after two Adds the listener of the first
            // already sees both elements. The loop runs over the local vector because PrepareRelay
            // empties received_.
            for (const auto& change : changes) OnListChanged.Invoke(change);
        }
    }
    void ClearDirty() override {
        NetworkVariableBase::ClearDirty();
        pending_.clear();
        pendingFull_ = false;
    }

protected:
    // Moves what Read last stored into the pending changes, so that a received write can be sent
    // on. A whole list takes the place of pending operations. If a full send is already due, the
    // operations are not added, because WriteFull writes the current values, which include them.
    void PrepareRelay() override {
        if (receivedFull_) {
            pending_.clear();
            pendingFull_ = true;
        } else if (!pendingFull_) {
            pending_.insert(pending_.end(), received_.begin(), received_.end());
        }
        received_.clear();
        receivedFull_ = false;
    }

private:
    static constexpr std::uint8_t kFull = 0;
    static constexpr std::uint8_t kOperations = 1;

    // The writer and the reader both ask this, which keeps them agreed on whether a value follows
    // the index.
    static bool HasValue(NetworkListEventType type) {
        return type == NetworkListEventType::Add || type == NetworkListEventType::Insert ||
               type == NetworkListEventType::Value;
    }

    // Applies one change to `values`, filling in the values it removed or replaced.
    static bool ApplyTo(std::vector<T>& values, NetworkListEvent<T>& change) {
        const auto size = static_cast<int>(values.size());
        const auto at = [&](int index) { return values.begin() + index; };
        switch (change.Type) {
            case NetworkListEventType::Add:
                change.Index = size;
                values.push_back(change.Value);
                return true;
            case NetworkListEventType::Insert:
                // An index equal to the size is allowed and appends. Removing or replacing needs
                // an existing element, so those cases refuse it.
                if (change.Index < 0 || change.Index > size) return false;
                values.insert(at(change.Index), change.Value);
                return true;
            case NetworkListEventType::Remove:
            case NetworkListEventType::RemoveAt:
                if (change.Index < 0 || change.Index >= size) return false;
                change.Value = values[static_cast<std::size_t>(change.Index)];
                values.erase(at(change.Index));
                return true;
            case NetworkListEventType::Value:
                if (change.Index < 0 || change.Index >= size) return false;
                change.PreviousValue =
                    std::exchange(values[static_cast<std::size_t>(change.Index)], change.Value);
                return true;
            case NetworkListEventType::Clear:
                values.clear();
                return true;
            case NetworkListEventType::Full:
                return false;
        }
        return false;
    }

    // Permission and range are checked before anything is recorded, so a refused change leaves
    // nothing to send and raises no event. The record is made after ApplyTo has filled in the
    // index and old value. Listeners come last, so they see the new list, and an edit they make is
    // recorded after this one.
    bool Apply(NetworkListEvent<T> change) {
        if (!CheckWrite()) return false;
        if (!ApplyTo(values_, change)) return false;
        if (IsTracked()) pending_.push_back(change);
        MarkDirty();
        OnListChanged.Invoke(change);
        return true;
    }

    std::vector<T> values_;
    std::vector<NetworkListEvent<T>> pending_;  // changes made here (or relayed) since the last send
    // While set, WriteDelta sends the whole list and ignores pending_.
    bool pendingFull_ = false;
    std::vector<NetworkListEvent<T>> received_;  // the changes last read, until relayed
    // Set when the last read brought a whole list, in which case received_ is empty.
    bool receivedFull_ = false;
};

}  // namespace engine
