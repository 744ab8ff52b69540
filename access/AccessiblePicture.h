#pragma once
// The accessibility interfaces of a picture that has a TPictureTable: a table
// whose cells are made on demand and live as long as the picture's interface.

// Lets Qt ask for them; safe to call again.
void InstallAccessiblePictureFactory();
