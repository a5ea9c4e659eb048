// The XML readers: texture atlases, bitmap fonts and particle descriptions.
// The first byte chooses the reader, the rest is the file.
#include "FuzzSupport.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"
#include "platform/particles/ParticleDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qdfuzz::quietLogs();
    if (size < 1) return 0;
    const auto xml = qdfuzz::text(data + 1, size - 1);
    static auto page = platform::display::Texture::solid(64, 64, 0xffffffff);
    switch (data[0] % 3) {
        case 0:
            if (auto atlas = platform::display::TextureAtlas::fromXml(page, xml)) (void)atlas->getNames();
            break;
        case 1: (void)platform::display::BitmapFont::fromXml(page, xml); break;
        default: (void)platform::particles::ParticleDescription::parse(xml); break;
    }
    return 0;
}
