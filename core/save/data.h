// The base of every record owned by a data manager.
#pragma once

namespace vexmold {

class Data {
public:
    Data() = default;
    Data(const Data&) = default;
    Data(Data&&) = default;
    Data& operator=(const Data&) = default;
    Data& operator=(Data&&) = default;
    virtual ~Data() = default;

    // Sets every field back to the record's default value.
    virtual void Revert() = 0;
};

}  // namespace vexmold
