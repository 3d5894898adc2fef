#include "app/ShaderCache.h"

#include <glib.h>

#include <memory>

namespace wayfend {

namespace {
// Mesa's own variable; the cache is the folder "mesa_shader_cache" inside the folder it names.
constexpr const char* kShaderCacheVariable = "MESA_SHADER_CACHE_DIR";
constexpr const char* kProgramCacheFolder = "wayfend";
// The cache holds this user's compiled shaders only.
constexpr int kPrivateFolderMode = 0700;
}  // namespace

std::optional<std::string> PrepareShaderCache()
{
    if (g_getenv(kShaderCacheVariable))
        return std::nullopt;
    std::unique_ptr<gchar, decltype(&g_free)> folder(
        g_build_filename(g_get_user_cache_dir(), kProgramCacheFolder, nullptr), &g_free);
    // A home the account may not write keeps Mesa's own choice.
    if (g_mkdir_with_parents(folder.get(), kPrivateFolderMode) != 0)
        return std::nullopt;
    g_setenv(kShaderCacheVariable, folder.get(), TRUE);
    return std::string(folder.get());
}

}  // namespace wayfend
