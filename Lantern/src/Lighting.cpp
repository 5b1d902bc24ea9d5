// Light 0, the ambient colour and the shadow switches as the client sets and reads them. The values
// are kept in the renderer, which puts them into the device again after every reset.
#include "LightColour.h"
#include "Renderer.h"

namespace lantern {

HRESULT Renderer::SetLighting(const LightingRecord& direction, DWORD diffuse, DWORD ambient, DWORD shadowFlags) {
  if (!device_) return D3DERR_INVALIDCALL;
  D3DLIGHT8 light = light_;
  light.Direction = {direction.x, direction.y, direction.z};
  const LightColour colour = UnpackLightColour(diffuse);
  light.Diffuse = {colour.r, colour.g, colour.b, colour.a};
  light.Specular.r = light.Specular.g = light.Specular.b = 1.0f;
  HRESULT hr = device_->SetLight(0, &light);
  if (FAILED(hr)) return hr;  // the device refused it: keep the old light and everything else

  light_ = light;
  ambient_ = ambient;
  shadowFlags_ = shadowFlags;
  lightOn_ = true;
  device_->LightEnable(0, TRUE);
  device_->SetRenderState(D3DRS_LIGHTING, TRUE);
  return device_->SetRenderState(D3DRS_AMBIENT, ambient_);
}

void Renderer::GetLighting(LightingRecord* direction, std::uint32_t* diffuse, std::uint32_t* ambient,
                           std::uint32_t* shadowFlags) const {
  if (direction) *direction = {light_.Direction.x, light_.Direction.y, light_.Direction.z};
  if (diffuse) *diffuse = PackLightColour({light_.Diffuse.r, light_.Diffuse.g, light_.Diffuse.b, light_.Diffuse.a});
  if (ambient) *ambient = ambient_;
  if (shadowFlags) *shadowFlags = shadowFlags_;
}

}  // namespace lantern
