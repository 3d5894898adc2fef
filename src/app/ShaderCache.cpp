#include "app/ShaderCache.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <unistd.h>

#include <memory>

namespace wayfend {

namespace {
// Mesa's own variable; the cache is the folder "mesa_shader_cache" inside the folder it names.
constexpr const char* kShaderCacheVariable = "MESA_SHADER_CACHE_DIR";
constexpr const char* kProgramCacheFolder = "wayfend";
// The cache holds this user's compiled shaders only.
constexpr int kPrivateFolderMode = 0700;
}  // namespace

namespace {

// Whether the folder is there or could be made: the nearest folder of its path that exists is
// one the account may write to.
bool CanMakeFolder(const std::string& folder)
{
    std::string path = folder;
    while (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
        std::unique_ptr<gchar, decltype(&g_free)> parent(g_path_get_dirname(path.c_str()), &g_free);
        if (path == parent.get())
            return false;
        path = parent.get();
    }
    return g_file_test(path.c_str(), G_FILE_TEST_IS_DIR) && g_access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::optional<std::string> PrepareShaderCache()
{
    if (g_getenv(kShaderCacheVariable))
        return std::nullopt;
    std::unique_ptr<gchar, decltype(&g_free)> folder(
        g_build_filename(g_get_user_cache_dir(), kProgramCacheFolder, nullptr), &g_free);
    // A home the account may not write keeps Mesa's own choice.
    if (!CanMakeFolder(folder.get()))
        return std::nullopt;
    g_setenv(kShaderCacheVariable, folder.get(), TRUE);
    return std::string(folder.get());
}

bool CreateShaderCacheFolder(const std::string& folder)
{
    return g_mkdir_with_parents(folder.c_str(), kPrivateFolderMode) == 0;
}

}  // namespace wayfend
