// The records the terrain, sky and wind renderers read: how far grass, trees and billboards are
// drawn and whether grass casts shadows, the sky's overhead clouds, and the shader a wind
// material sways with (a material's shader name).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct GrassPrototype {
    std::string name;
    bool castShadows = true;
};

class TerrainRenderingProfile {
public:
    static constexpr float kMaxDistance = 500.0f;

    std::string name;
    bool drawGrass = true;
    std::vector<GrassPrototype> grassPrototypes;

    float GrassDistance() const { return grassDistance_; }
    float TreeDistance() const { return treeDistance_; }
    float BillboardStart() const { return billboardStart_; }
    // Each clamped to 0..kMaxDistance; a non-finite value reads as 0.
    void SetGrassDistance(float distance) { grassDistance_ = Clamp(distance); }
    void SetTreeDistance(float distance) { treeDistance_ = Clamp(distance); }
    void SetBillboardStart(float distance) { billboardStart_ = Clamp(distance); }

private:
    static float Clamp(float distance) {
        if (!(distance > 0.0f)) return 0.0f;
        return distance < kMaxDistance ? distance : kMaxDistance;
    }

    float grassDistance_ = 70.0f;
    float treeDistance_ = 200.0f;
    float billboardStart_ = 100.0f;
};
using TerrainRenderingProfilePtr = std::shared_ptr<TerrainRenderingProfile>;

struct SkyProfile {
    std::string name;
    bool overheadClouds = true;
};
using SkyProfilePtr = std::shared_ptr<SkyProfile>;

}  // namespace engine
