// What every advertising request says about its audience: child-directed treatment, under the
// age of consent, and the highest content rating allowed. One per runtime:
// runtime.Get<AdvertisingRequestConfiguration>().
#pragma once

namespace engine {

enum class MaxAdContentRating { Unspecified, General, ParentalGuidance, Teen, MatureAudience };

struct AdvertisingRequestConfiguration {
    bool tagForChildDirectedTreatment = false;
    bool tagForUnderAgeOfConsent = false;
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
};

}  // namespace engine
