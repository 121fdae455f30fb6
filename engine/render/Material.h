#pragma once
// A material: a shader name and named parameters. "_Color" (white) and
// "_MainTex" (none) exist on every material; color() and mainTexture() are
// those two. Shared between renderers unless a renderer makes its own copy
// (Renderer::material()).
#include <memory>
#include <set>
#include <string>

#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Material {
public:
    explicit Material(std::string shaderName = "Standard");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;
    static std::shared_ptr<Material> Create(std::string shaderName = "Standard", const Color& color = Color::White());

    // The shared defaults of mesh and sprite renderers.
    static std::shared_ptr<Material> Default();
    static std::shared_ptr<Material> DefaultSprite();

    std::string name;
    std::string shaderName;
    int renderQueue = -1;  // -1: the shader's own (2000 opaque, 3000 sprites and transparent)
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }

    void SetFloat(const std::string& n, float v) { props_.SetFloat(n, v); }
    void SetInt(const std::string& n, int v) { props_.SetInt(n, v); }
    void SetColor(const std::string& n, const Color& c) { props_.SetColor(n, c); }
    void SetVector(const std::string& n, const Vector4& v) { props_.SetVector(n, v); }
    void SetTexture(const std::string& n, std::shared_ptr<Texture2D> t) { props_.SetTexture(n, std::move(t)); }
    float GetFloat(const std::string& n) const { return props_.GetFloat(n); }
    int GetInt(const std::string& n) const { return props_.GetInt(n); }
    Color GetColor(const std::string& n) const { return props_.GetColor(n); }
    Vector4 GetVector(const std::string& n) const { return props_.GetVector(n); }
    std::shared_ptr<Texture2D> GetTexture(const std::string& n) const { return props_.GetTexture(n); }
    bool HasProperty(const std::string& n) const { return props_.HasProperty(n); }
    const MaterialPropertyBlock& properties() const { return props_; }
    void CopyPropertiesFromMaterial(const Material& other) { props_ = other.props_; }

    void EnableKeyword(const std::string& k) { keywords_.insert(k); }
    void DisableKeyword(const std::string& k) { keywords_.erase(k); }
    bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) > 0; }

private:
    MaterialPropertyBlock props_;
    std::set<std::string> keywords_;
};

}  // namespace engine
