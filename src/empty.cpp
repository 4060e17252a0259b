// Lets a folder library build before its folder holds sources.
