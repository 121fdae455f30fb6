/*
 * Keeps one map per value type, keyed by parameter name. Setters insert or overwrite, and getters
 * look in their own type's map alone. One name can therefore sit in several maps at once: setting
 * a colour leaves a float of the same name in place. The maps are also exposed read-only for
 * walking through the entries.
 */
#pragma once
// Named shader parameters: floats (ints are stored as floats), colours, vectors
// and textures. A renderer's block overrides its materials' values for that
// renderer only, leaving the shared material as it is.
#include <map>
#include <memory>
#include <string>

#include "engine/Math.h"

namespace engine {

// A forward declaration is enough here, as shared_ptr can hold an incomplete type.
class Texture2D;

class MaterialPropertyBlock {
public:
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    // A float holds whole numbers exactly up to 16777216; 16777217 reads back as 16777216.
    void SetInt(const std::string& name, int v) { floats_[name] = static_cast<float>(v); }
    void SetColor(const std::string& name, const Color& c) { colors_[name] = c; }
    void SetVector(const std::string& name, const Vector4& v) { vectors_[name] = v; }
    // A null texture is still stored as an entry, so HasTexture turns true and isEmpty false.
    void SetTexture(const std::string& name, std::shared_ptr<Texture2D> t) { textures_[name] = std::move(t); }

    // Unset values read as 0, clear, zero and null.
    float GetFloat(const std::string& name) const;
    // The cast drops the fraction: 2.9 reads as 2 and -2.9 as -2.
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    Color GetColor(const std::string& name) const;
    Vector4 GetVector(const std::string& name) const;
    std::shared_ptr<Texture2D> GetTexture(const std::string& name) const;

    bool HasFloat(const std::string& name) const { return floats_.count(name) > 0; }
    bool HasColor(const std::string& name) const { return colors_.count(name) > 0; }
    bool HasVector(const std::string& name) const { return vectors_.count(name) > 0; }
    bool HasTexture(const std::string& name) const { return textures_.count(name) > 0; }
    // True whatever the type, so the getter of another type may still return its default.
    bool HasProperty(const std::string& name) const {
        return HasFloat(name) || HasColor(name) || HasVector(name) || HasTexture(name);
    }

    bool isEmpty() const { return floats_.empty() && colors_.empty() && vectors_.empty() && textures_.empty(); }
    void Clear() {
        floats_.clear();
        colors_.clear();
        vectors_.clear();
        textures_.clear();
    }

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }
    const std::map<std::string, std::shared_ptr<Texture2D>>& textures() const { return textures_; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
};

}  // namespace engine
