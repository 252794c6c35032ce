#pragma once

// Framework-internal: tells the server's echo of a place or size the program
// asked for from a change someone else made (the window manager, the user
// through it).

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>

namespace kivra::framework::detail {

// What the server's report of a window's place or size is.
enum class ServerReport {
    // The value of one of the program's unanswered requests: it and every
    // earlier one are answered.
    Answer,
    // The value the window had when an unanswered request was made, told
    // again before the answer: it tells nothing new, and the window ignores it.
    Stale,
    // Any other value while a request is unanswered: someone else's change in
    // passing (a window manager may keep a new size on the screen at the old
    // place before it carries out the move); the requests stay expected.
    Passing,
    // Any other value with no request unanswered: someone else's change.
    Change,
};

template <typename T>
class EchoFilter {
public:
    // The program has asked for `value` where the window was at `from`.
    void Expect(const T& value, const T& from) {
        const auto now = std::chrono::steady_clock::now();
        Forget(now);
        if (mPending.size() == kMostPending) mPending.pop_front();
        mPending.push_back({value, from, now});
    }

    // What a report of `value` is. Requests are answered in order, and the
    // server may report only the last of several, so an answer settles that
    // request and every earlier one.
    ServerReport Classify(const T& value) {
        Forget(std::chrono::steady_clock::now());
        auto it = std::find_if(mPending.begin(), mPending.end(), [&](const auto& p) { return p.value == value; });
        if (it != mPending.end()) {
            mPending.erase(mPending.begin(), it + 1);
            return ServerReport::Answer;
        }
        if (mPending.empty()) return ServerReport::Change;
        if (std::any_of(mPending.begin(), mPending.end(), [&](const auto& p) { return p.from == value; })) {
            return ServerReport::Stale;
        }
        return ServerReport::Passing;
    }

    // Some request of the program's is still unanswered.
    bool Waiting() const { return !mPending.empty(); }
    // The value of the program's last unanswered request, if any.
    std::optional<T> Awaited() const {
        if (mPending.empty()) return std::nullopt;
        return mPending.back().value;
    }

private:
    // A request whose answer never came (the server reports no change that
    // changes nothing) must not later hide a real change to the same value.
    void Forget(std::chrono::steady_clock::time_point now) {
        while (!mPending.empty() && now - mPending.front().at > kLongestWait) mPending.pop_front();
    }

    static constexpr std::size_t kMostPending = 64;
    static constexpr std::chrono::seconds kLongestWait{2};
    struct Pending {
        T value;
        T from;
        std::chrono::steady_clock::time_point at;
    };
    std::deque<Pending> mPending;
};

}  // namespace kivra::framework::detail
