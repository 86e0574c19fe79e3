'2D_Stack_n'
2.000000             // Grating Periode x in um
3.000000             // Grating Periode y in um
60.000000            // Zeta in degrees
5                    // Number of layers
0                    // 'Air'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
1.000000             // Thickness Superstrat#####
0                    // 'Si'   *Direct Input*
(3.500000,0.000000)  // Refraction Index
2.000000             // Thickness Substrat#####
4                    // #####                    Holes #####
7                    // # of Patches
0                    // 'Si'   *Direct Input*
(3.500000,0.000000)  // Refraction Index
2.250000 0.500000 0.750000 1.500000 // y1,x1,y2,x2
0                    // 'Si'   *Direct Input*
(3.500000,0.000000)  // Refraction Index
0.600000 0.000000 0.000000 0.250000 // y1,x1,y2,x2
0                    // 'Air'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
3.000000 0.000000 2.250000 2.000000 // y1,x1,y2,x2 U
0                    // 'Air'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
2.250000 0.000000 0.750000 0.500000 // y1,x1,y2,x2 U
0                    // 'Air'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
2.250000 1.500000 0.750000 2.000000 // y1,x1,y2,x2 U
0                    // 'Air'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0.750000 0.000000 0.600000 2.000000 // y1,x1,y2,x2 U
0                    // 'Air'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0.600000 0.250000 0.000000 2.000000 // y1,x1,y2,x2 U
0.250000             // Layer Thickness Patch             #####
9                    // #####                   Pillar #####
0                    // ''   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0                    // 'Si'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
2.500000             // Ellipse Power
1.000000 0.750000 0.200000 -0.600000 // CDx,CDy,Sx,Sy
30.000000            // Ellipse Rotation Angle
9                    // Ellipse Resolution Power
0.300000             // Layer Thickness Ellipse           #####
10                   // #####                    Rings #####
0                    // ''   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0                    // 'Si'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0                    // 'Au'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
2.500000             // Ellipse Power
1.000000 0.750000 0.200000 -0.600000 // CDx,CDy,Sx,Sy
30.000000            // Ellipse Rotation Angle
2.000000             // Ellipse Power 2.Ellipse
0.500000 0.375000 0.000000 0.000000 // CDx,CDy,Sx,Sy 2.Ellipse
-15.000000           // Ellipse Rotation Angle 2.Ellipse
9                    // Ellipse Resolution Power
0.300000             // Layer Thickness Ellipse           #####
5                    // #####                   Raster #####
'raster.f2d'         // Fill2D File
0                    // ''   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0.200000             // Layer Thickness Fill2D           #####
-11                  // #####                     Cone #####
9                    // # of Slices
1.000000             // Ellipse Power vertical
0                    // ''   *Direct Input*
(1.000000,0.000000)  // Refraction Index
0                    // 'Si'   *Direct Input*
(1.000000,0.000000)  // Refraction Index
2.000000             // Ellipse Power Bottom
1.000000 1.500000 0.000000 0.000000 // Bottom CDx,CDy,Sx,Sy
0.000000             // Ellipse Rotation Angle
2.000000             // Ellipse Power Top
0.500000 0.750000 0.000000 0.000000 // CDx,CDy,Sx,Sy Top
0.000000             // Ellipse Rotation Angle Top
8                    // Ellipse Resolution Power
'cone.seq'           // Slicing Sequence File
0.750000             // Height of the Cone
