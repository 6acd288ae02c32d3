#include "picture_decoder.h"

#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>

#include "com_ref.h"
#include "row_scaler.h"

namespace {

// The decoder of the formats the installer carries, known by their first
// bytes: made directly, it spares the factory's search through every
// registered decoder (tens of milliseconds under Wine). Null for others.
const CLSID* KnownDecoder(ByteBlock bytes) {
  static constexpr uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bytes.size > sizeof kJpeg && std::memcmp(bytes.data, kJpeg, sizeof kJpeg) == 0)
    return &CLSID_WICJpegDecoder;
  if (bytes.size > sizeof kPng && std::memcmp(bytes.data, kPng, sizeof kPng) == 0)
    return &CLSID_WICPngDecoder;
  return nullptr;
}

// A decoder opened on `stream`, which holds `bytes`.
bool OpenDecoder(IWICImagingFactory* factory, IWICStream* stream, ByteBlock bytes,
                 IWICBitmapDecoder** decoder) {
  if (const CLSID* known = KnownDecoder(bytes)) {
    if (SUCCEEDED(CoCreateInstance(*known, nullptr, CLSCTX_INPROC_SERVER, IID_IWICBitmapDecoder,
                                   reinterpret_cast<void**>(decoder))) &&
        SUCCEEDED((*decoder)->Initialize(stream, WICDecodeMetadataCacheOnDemand)))
      return true;
    if (*decoder) (*decoder)->Release();
    *decoder = nullptr;
  }
  return SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr,
                                                    WICDecodeMetadataCacheOnDemand, decoder));
}

}  // namespace

DecodedPicture DecodeScaledPicture(ByteBlock bytes, int width, int height) {
  DecodedPicture out;
  if (!bytes.data || bytes.size == 0 || bytes.size > MAXDWORD || width <= 0 || height <= 0)
    return out;
  // WIC is a system component: COM finds it in the system folder.
  ComRef<IWICImagingFactory> factory;
  ComRef<IWICStream> stream;
  ComRef<IWICBitmapDecoder> decoder;
  ComRef<IWICBitmapFrameDecode> frame;
  ComRef<IWICFormatConverter> converter;
  WICPixelFormatGUID format{};
  UINT sourceWidth = 0, sourceHeight = 0;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(factory.put()))) ||
      FAILED(factory->CreateStream(stream.put())) ||
      // Read in place: the bytes are a carried block, there for the whole run.
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data),
                                          static_cast<DWORD>(bytes.size))) ||
      !OpenDecoder(factory.get(), stream.get(), bytes, decoder.put()) ||
      FAILED(decoder->GetFrame(0, frame.put())) || FAILED(frame->GetPixelFormat(&format)) ||
      FAILED(frame->GetSize(&sourceWidth, &sourceHeight)) || sourceWidth == 0 ||
      sourceHeight == 0 || sourceWidth > 0x10000 || sourceHeight > 0x10000)
    return out;
  // A JPEG's 24-bit pixels are widened here into opaque ones: the system's
  // format converter takes milliseconds longer. Other formats go through it.
  const bool opaqueRows = IsEqualGUID(format, GUID_WICPixelFormat24bppBGR);
  IWICBitmapSource* source = frame.get();
  if (!opaqueRows) {
    if (FAILED(factory->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
      return out;
    source = converter.get();
  }

  // A band of rows at a time, top to bottom: the order decoders serve best,
  // in few calls, and never the whole picture at once.
  constexpr UINT kBandRows = 16;
  RowScaler scaler(static_cast<int>(sourceWidth), static_cast<int>(sourceHeight), width, height);
  const UINT stride = sourceWidth * (opaqueRows ? 3 : 4);
  std::vector<uint32_t> band((size_t{stride} * kBandRows + 3) / 4);
  auto* bandBytes = reinterpret_cast<BYTE*>(band.data());
  std::vector<uint32_t> row(opaqueRows ? sourceWidth : 0);
  for (UINT y = 0; y < sourceHeight; y += kBandRows) {
    const UINT rows = std::min(kBandRows, sourceHeight - y);
    const WICRect rect{0, static_cast<INT>(y), static_cast<INT>(sourceWidth),
                       static_cast<INT>(rows)};
    if (FAILED(source->CopyPixels(&rect, stride, stride * rows, bandBytes))) return out;
    for (UINT r = 0; r < rows; ++r) {
      if (!opaqueRows) {
        scaler.addRow(band.data() + size_t{sourceWidth} * r);
        continue;
      }
      const uint8_t* bgr = bandBytes + size_t{stride} * r;
      for (UINT x = 0; x < sourceWidth; ++x, bgr += 3)
        row[x] = 0xFF000000u | bgr[2] << 16 | bgr[1] << 8 | bgr[0];
      scaler.addRow(row.data());
    }
  }
  std::vector<uint32_t> pixels = scaler.take();
  // Every row or none: whoever draws the picture reads width x height.
  if (pixels.size() != size_t{static_cast<UINT>(width)} * static_cast<UINT>(height)) return out;
  out.width = width;
  out.height = height;
  out.pixels = std::move(pixels);
  return out;
}
