#pragma once

// Hands the memory freed after a large reply (its bytes and its parsed
// document, tens of megabytes for a long book) back to the system. glibc
// keeps freed heap memory for reuse, so without this the process would go on
// holding the reply's peak long after the records were read.
void returnFreedMemory();
