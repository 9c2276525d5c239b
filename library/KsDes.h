// Single DES in CBC mode over whole buffers, for the configuration files. The block
// transformation is our own table-driven DES; the key's parity bits are ignored.
#pragma once

#include <functional>
#include <string>

// Receives the diagnostic texts of the two operations ("Wrong values passed for encryption\n",
// "Memory allocation failure\n"); empty by default.
extern std::function<void(const std::string& text)> DesTrace;

// Encrypts *length bytes of data with zero padding up to a multiple of 8; *length becomes the
// output length. Returns a new buffer of *length + 1 bytes (the last one zero) that the caller
// frees with delete[], or nullptr for a missing key, data or vector, a negative length, or when
// memory runs out.
unsigned char* DesEncryptCBC(const unsigned char* key8, const unsigned char* data, int* length,
                             const unsigned char* iv8);

// Decrypts length bytes (a multiple of 8, padding included in the output). Returns a new buffer
// of length + 1 bytes (the last one zero) that the caller frees with delete[], or nullptr for a
// missing argument, a length that is negative or not a multiple of 8, or when memory runs out.
unsigned char* DesDecryptCBC(const unsigned char* key8, const unsigned char* data, int length,
                             const unsigned char* iv8);
