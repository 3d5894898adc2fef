# Writes the SHA-256 digest of FILE into FILE.sha256: the installation check of the program.
# Usage: cmake -DFILE=path -P WriteDigest.cmake
if(NOT DEFINED FILE)
    message(FATAL_ERROR "WriteDigest.cmake needs -DFILE=")
endif()
file(SHA256 "${FILE}" digest)
file(WRITE "${FILE}.sha256" "${digest}\n")
