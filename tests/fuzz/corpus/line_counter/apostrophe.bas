' vb
Dim x ' y
