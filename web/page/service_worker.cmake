# Writes the page's service worker into FOLDER from TEMPLATE, with the page's FILES (their names
# apart by spaces) that it keeps and the name of its cache: the VERSION and a digest of those
# files as built, so that a build that changes any of them gives a new worker and a new cache.
separate_arguments(FILES)
set(digests "")
foreach(file IN LISTS FILES)
    file(SHA256 "${FOLDER}/${file}" digest)
    string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING "${digest}" 0 16 digest)
set(PAGE_CACHE "pushtally-${VERSION}-${digest}")
list(JOIN FILES " " PAGE_FILES)
configure_file("${TEMPLATE}" "${FOLDER}/service_worker.js" @ONLY)
