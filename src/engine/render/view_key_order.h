#pragma once
// The order of a map whose tuple keys hold strings, so that a lookup can pass the same tuple with
// string views and build no key. std::less<> would compare the two tuple types with each other,
// which not every compiler and standard library pair accepts; here both sides become views first.
#include <string>
#include <string_view>
#include <tuple>

namespace view_key_order_detail {
template <class T> struct AsView { using type = T; };
template <> struct AsView<std::string> { using type = std::string_view; };

template <class... T> std::tuple<typename AsView<T>::type...> asViews(const std::tuple<T...>& key) {
    return std::apply([](const T&... part) { return std::tuple<typename AsView<T>::type...>(part...); }, key);
}
}  // namespace view_key_order_detail

struct ViewKeyOrder {
    using is_transparent = void;
    template <class A, class B> bool operator()(const A& a, const B& b) const {
        return view_key_order_detail::asViews(a) < view_key_order_detail::asViews(b);
    }
};
