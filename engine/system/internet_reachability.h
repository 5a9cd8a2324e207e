// Whether the device reports that the internet can be reached, and how. One per runtime
// (runtime.Get<InternetReachability>()); a desktop build starts reachable through its local
// network, and tests or a platform layer set what the device reports.
#pragma once

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class InternetReachability {
public:
    NetworkReachability Reachability() const { return reachability_; }
    void SetReachability(NetworkReachability reachability) { reachability_ = reachability; }
    bool IsReachable() const { return reachability_ != NetworkReachability::NotReachable; }

private:
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace engine
