'2D_Stack_n'
2.000000             // Grating Periode x in um
1.000000             // Grating Periode y in um
0.000000             // Zeta in degrees
2                    // Number of layers
0                    // 'Air'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0.000000             // Thickness Superstrat#####
0                    // 'Glass'   *Direct Input*
(1.500000,0.000000)  // Refraction Index
0.000000             // Thickness Substrat#####
1                    // #####                     Film #####
0                    // 'SiO2'   *Direct Input*
(1.450000,0.000000)  // Refraction Index
0.100000             // Thickness thin film     #####
11                   // #####                     Cone #####
5                    // # of Slices
1.000000             // Ellipse Power vertical
0                    // 'Air'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0                    // 'Si'   *Direct Input*
(3.500000,0.000000)  // Refraction Index
2.000000             // Ellipse Power Bottom
1.600000 0.500000 0.000000 0.000000 // Bottom CDx,CDy,Sx,Sy
0.000000             // Ellipse Rotation Angle
2.000000             // Ellipse Power Top
0.400000 0.250000 0.000000 0.000000 // CDx,CDy,Sx,Sy Top
0.000000             // Ellipse Rotation Angle Top
8                    // Ellipse Resolution Power
'cone.seq'           // Slicing Sequence File
1.000000             // Height of the Cone
