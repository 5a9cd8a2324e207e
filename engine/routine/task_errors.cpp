/*
 * Classifies and describes a stored exception by rethrowing it and catching it by type.
 */
#include "engine/routine/task_errors.h"

namespace engine::detail {

std::string DescribeError(const std::exception_ptr& error) {
    if (!error) return "no error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an error that is not a std::exception";
    }
}

bool IsCancellation(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        // Catching by reference also matches classes derived from TaskCanceledError, so a task
        // failing with one of those ends Cancelled too.
        std::rethrow_exception(error);
    } catch (const TaskCanceledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace engine::detail
