// The cloud function service: named handlers that answer a JSON request with a JSON text, and
// the ban-list function, which answers which of the asked players are on a configured list.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

struct CloudFunctionContext {
    std::string playerId;  // the caller
};

// Answers the JSON text of the result; throwing makes the call fail with FunctionFailed.
using CloudFunctionHandler = std::function<std::string(const CloudFunctionContext&, const std::string& argumentsJson)>;

class CloudFunctionRegistry {
public:
    static constexpr std::size_t kMaxArgumentsLength = 64 * 1024;

    void Register(const std::string& name, CloudFunctionHandler handler);
    void Unregister(const std::string& name);
    bool Has(std::string_view name) const;

    // `argumentsJson` must be a JSON object (empty counts as {}). Fails with FunctionNotFound for an
    // unknown name and FunctionFailed (its inner error the handler's) when the handler throws or
    // answers something that is not JSON.
    std::string Call(const std::string& playerId, const std::string& name, const std::string& argumentsJson) const;

private:
    std::map<std::string, CloudFunctionHandler, std::less<>> handlers_;
};

// A ban list as a cloud function: the request {"<member>": ["id", ...]} answers
// {"banned": [the asked ids that are on the list, each once, in the asked order]}.
class BanListFunction {
public:
    explicit BanListFunction(std::string requestMember) : requestMember_(std::move(requestMember)) {}

    void SetBanned(std::set<std::string> ids) { banned_ = std::move(ids); }
    void Ban(const std::string& id) { banned_.insert(id); }
    void Unban(const std::string& id) { banned_.erase(id); }
    const std::set<std::string>& Banned() const { return banned_; }

    std::string Answer(const std::string& argumentsJson) const;
    // A handler that answers from this list as it is at each call; the list must outlive it.
    CloudFunctionHandler Handler() const;

private:
    std::string requestMember_;
    std::set<std::string> banned_;
};

}  // namespace engine
