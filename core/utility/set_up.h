// Implemented by things that are prepared in a separate step and can say whether they are.
#pragma once

namespace vexmold {

class ISetUp {
public:
    virtual ~ISetUp() = default;
    virtual bool IsSetUp() const = 0;
    virtual void SetIsSetUp(bool setUp) = 0;
    virtual void Setup() = 0;
};

}  // namespace vexmold
