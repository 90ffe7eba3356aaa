# The versions, kept here alone so that build scripts and checks run with
# `cmake -P` can include them too.
# The file and package version: project() takes it, and the manual page, the
# catalog data, the packages and the Windows version resource follow it.
set(VELMORA_VERSION 1.0.0.10)
# The version of the whole product as Windows shows it.
set(VELMORA_PRODUCT_VERSION 1.0.0.1)
