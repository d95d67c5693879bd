/*
 * Notes each overridden show or hide call under the method's own name, so a test can compare the
 * whole sequence or count one entry. The overrides do nothing else and never call the base class,
 * so no AdsScript behaviour runs for them.
 */
#pragma once
// Stands in for the ad manager: every call the facade forwards lands in `calls`, in order.

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsScript.h"

namespace straddle::testing {

class AdsSpy : public AdsScript {
public:
    // Grows for the life of the spy; a test that wants a fresh count clears it.
    std::vector<std::string> calls;
    // Matches whole names: "Show_TopLeftB" does not count "Show_TopLeftLargeB", and a misspelt
    // name gives 0.
    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    int interstitials() const { return count("Show_Interstitial"); }

    void Show_TopLeftB() override { calls.push_back("Show_TopLeftB"); }
    void Show_TopRightB() override { calls.push_back("Show_TopRightB"); }
    void Hide_TopLeftB() override { calls.push_back("Hide_TopLeftB"); }
    void Hide_TopRightB() override { calls.push_back("Hide_TopRightB"); }
    void Show_BottomLeftLargeB() override { calls.push_back("Show_BottomLeftLargeB"); }
    void Show_TopLeftLargeB() override { calls.push_back("Show_TopLeftLargeB"); }
    void Hide_TopLeftLargeB() override { calls.push_back("Hide_TopLeftLargeB"); }
    void Hide_TopRightLargeB() override { calls.push_back("Hide_TopRightLargeB"); }
    void Hide_BottomLeftLargeB() override { calls.push_back("Hide_BottomLeftLargeB"); }
    void Hide_BottomRightLargeB() override { calls.push_back("Hide_BottomRightLargeB"); }
    void Show_Interstitial() override { calls.push_back("Show_Interstitial"); }
    void Show_Rewarded() override { calls.push_back("Show_Rewarded"); }
};

}  // namespace straddle::testing
