/*
 * Runs named handlers on JSON text and checks both ends of the exchange: arguments before the
 * handler sees them, the answer before the caller does. Failures leave Call as ServiceError,
 * whatever the handler threw. The ban list plugs in as one such handler, so the plain exceptions
 * it throws for a bad request reach the caller of Call as FunctionFailed.
 */
#include "engine/services/cloud_functions.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/services/service_error.h"

namespace engine {

void CloudFunctionRegistry::Register(const std::string& name, CloudFunctionHandler handler) {
    // Registering a name again replaces its earlier handler.
    handlers_[name] = std::move(handler);
}

void CloudFunctionRegistry::Unregister(const std::string& name) {
    if (auto it = handlers_.find(name); it != handlers_.end()) handlers_.erase(it);
}

bool CloudFunctionRegistry::Has(std::string_view name) const { return handlers_.contains(name); }

std::string CloudFunctionRegistry::Call(const std::string& playerId, const std::string& name,
                                        const std::string& argumentsJson) const {
    auto it = handlers_.find(name);
    if (it == handlers_.end()) {
        throw ServiceError::Of(ServiceId::CloudFunctions, ServiceReason::FunctionNotFound,
                               fmt::format("cloud function '{}' not found", name));
    }
    if (argumentsJson.size() > kMaxArgumentsLength) {
        throw ServiceError::Of(ServiceId::CloudFunctions, ServiceReason::InvalidArgument, "cloud function arguments too long");
    }
    const std::string arguments = argumentsJson.empty() ? std::string("{}") : argumentsJson;
    // With exceptions turned off, the parser marks bad input as discarded instead of throwing. The
    // parsed value serves only as a check; the handler receives the text.
    const auto parsed = nlohmann::json::parse(arguments, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        throw ServiceError::Of(ServiceId::CloudFunctions, ServiceReason::InvalidArgument,
                               "cloud function arguments must be a JSON object");
    }
    // The handler is copied so that it can unregister or replace its own name while running
    // without destroying itself.
    const CloudFunctionHandler handler = it->second;
    std::string answer;
    try {
        answer = handler(CloudFunctionContext{playerId}, arguments);
    } catch (...) {
        throw ServiceError(ServiceId::CloudFunctions, ServiceErrorKind::Refused,
                           static_cast<int>(ServiceReason::FunctionFailed),
                           fmt::format("cloud function '{}' failed: {}", name, ErrorMessage(std::current_exception())),
                           std::current_exception());
    }
    // Any JSON value is accepted here, not just an object: 5 or null passes, while an empty text
    // does not parse and fails.
    if (nlohmann::json::parse(answer, nullptr, false).is_discarded()) {
        throw ServiceError::Of(ServiceId::CloudFunctions, ServiceReason::FunctionFailed,
                               fmt::format("cloud function '{}' answered something that is not JSON", name));
    }
    return answer;
}

// With "a" and "b" banned, asking for ["b", "x", "b", "a"] gives {"banned":["b","a"]}: "x" is not
// on the list and the second "b" is already in the result.
std::string BanListFunction::Answer(const std::string& argumentsJson) const {
    const auto request = nlohmann::json::parse(argumentsJson, nullptr, false);
    if (request.is_discarded() || !request.is_object()) throw std::invalid_argument("the request is not a JSON object");
    auto ids = request.find(requestMember_);
    if (ids == request.end() || !ids->is_array()) {
        throw std::invalid_argument(fmt::format("the request has no list '{}'", requestMember_));
    }
    std::vector<std::string> banned;
    for (const auto& id : *ids) {
        if (!id.is_string()) throw std::invalid_argument("a player id is not a text");
        const auto& text = id.get_ref<const std::string&>();
        // The result is searched linearly, rather than kept in a set, to preserve the asked order.
        if (banned_.contains(text) && std::find(banned.begin(), banned.end(), text) == banned.end()) banned.push_back(text);
    }
    return nlohmann::json{{"banned", banned}}.dump();
}

CloudFunctionHandler BanListFunction::Handler() const {
    return [this](const CloudFunctionContext&, const std::string& argumentsJson) { return Answer(argumentsJson); };
}

}  // namespace engine
