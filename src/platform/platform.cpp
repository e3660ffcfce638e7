// Our replacement of the 3D pack and the window library lives in the folders below.
