#pragma once
// A notification without arguments whose subscriber list is replaced as a whole on every
// subscribe and unsubscribe, so a notification being raised always walks a complete list.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace straddle {

class RewardNotification {
public:
    using Callback = std::function<void()>;

    /// Returns the number that unsubscribes this callback.
    int subscribe(Callback callback) {
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        next->emplace_back(++lastId_, std::move(callback));
        list_ = std::move(next);
        return lastId_;
    }
    void unsubscribe(int id) {
        if (!list_) return;
        auto next = std::make_shared<List>(*list_);
        std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
        list_ = next->empty() ? nullptr : std::move(next);
    }
    bool hasSubscribers() const { return list_ && !list_->empty(); }
    void raise() const {
        auto snapshot = list_;  // a subscriber may change the list while it runs
        if (!snapshot) return;
        for (auto& [id, callback] : *snapshot)
            if (callback) callback();
    }

private:
    using List = std::vector<std::pair<int, Callback>>;
    std::shared_ptr<const List> list_;
    int lastId_ = 0;
};

}  // namespace straddle
